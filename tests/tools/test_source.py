import unittest

from builder.source import SourceError, parse_text


class SourceFormTest(unittest.TestCase):
    def test_lines_nest_by_indent_and_split_into_words_and_options(self):
        roots = parse_text("a.sheet", 'sheet s  # comment\n  frame "a b.png" size=1,2 color=#fff\n    key 0\n  x\n')
        self.assertEqual(len(roots), 1)
        sheet = roots[0]
        self.assertEqual((sheet.head, sheet.words, sheet.options), ("sheet", ["s"], {}))
        frame, x = sheet.children
        self.assertEqual(frame.words, ["a b.png"])
        self.assertEqual(frame.options, {"size": "1,2", "color": "#fff"})  # '#' inside a word is no comment
        self.assertEqual(frame.children[0].number, 3)
        self.assertEqual(x.head, "x")

    def test_bad_lines_name_file_and_line(self):
        cases = {
            "tab": ("a\n\tb\n", 2),
            "orphan indent": ("  a\n", 1),
            "open quote": ('a\nb "c\n', 2),
            "option twice": ("a k=1 k=2\n", 1),
        }
        for name, (text, line) in cases.items():
            with self.subTest(name), self.assertRaises(SourceError) as caught:
                parse_text("x.sound", text)
            self.assertTrue(str(caught.exception).startswith(f"x.sound:{line}: "), str(caught.exception))

    def test_numbers_are_checked_where_they_are_read(self):
        line = parse_text("s", "a n=abc big=1e999 two=1,2\n")[0]
        for key in ("n", "big"):
            with self.subTest(key), self.assertRaises(SourceError):
                line.number_option(key)
        with self.assertRaises(SourceError):
            line.numbers_option("two", 3)
        self.assertEqual(line.numbers_option("two", 2), (1.0, 2.0))


if __name__ == "__main__":
    unittest.main()
