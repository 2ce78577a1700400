// One row of a Menu: its text and whether a check mark is drawn in front of it.
#pragma once

#include <string>

struct MenuItem
{
	MenuItem (std::string text = {}, bool checked = false) : text (std::move (text)), checked (checked) {}

	std::string text;
	bool checked;
};
