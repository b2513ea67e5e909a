"""The content builder: turns the text sources of content/ into the files that the game opens."""
