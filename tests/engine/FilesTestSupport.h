/*
 * Provides two scoped helpers for tests that touch files: one redirects the engine's reports into
 * a list, the other owns a scratch folder on disk. Both undo their effect on destruction, so a
 * test only has to declare them.
 */
#pragma once

#include "Base/Report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace eng::test {

// Collects reports instead of printing them, so that a test can count them.
class ReportCapture {
public:
    // The sink holds a pointer to this object, hence no copies. Captures may nest, as long as the
    // inner one ends first and hands the sink back to the outer.
    ReportCapture()
    {
        _previous = setReportSink([this](std::string_view text) { reports.emplace_back(text); });
    }
    ~ReportCapture() { setReportSink(std::move(_previous)); }
    ReportCapture(const ReportCapture&) = delete;
    ReportCapture& operator=(const ReportCapture&) = delete;

    std::vector<std::string> reports;

private:
    ReportSink _previous;
};

// A fresh folder for one test, removed afterwards.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        // mkdtemp replaces the six X's in place, so the pattern has to be a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "kz2-test-XXXXXX").string();
        path = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TemporaryFolder()
    {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::string operator/(const std::string& name) const { return path + "/" + name; }
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(path)) {
            found.push_back(entry.path().filename().string());
        }
        // Directory order is unspecified; sorting lets tests compare against a fixed list.
        std::sort(found.begin(), found.end());
        return found;
    }

    std::string path;
};

} // namespace eng::test
