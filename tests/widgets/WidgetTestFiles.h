// A temporary resource folder for widget tests, with PNG files drawn in bands of colour.
#pragma once

#include "gui/ccolor.h"
#include "gui/cresourcedescription.h"

#include <cairo.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

class TemporaryResources
{
public:
	TemporaryResources ()
	{
		dir = std::filesystem::temp_directory_path () / ("ondrel3-widgets-" + std::to_string (::getpid ()));
		std::filesystem::create_directories (dir);
		VSTGUI::CResourceDescription::setResourceDirectory (dir.string ());
	}
	~TemporaryResources ()
	{
		VSTGUI::CResourceDescription::setResourceDirectory ("");
		std::filesystem::remove_all (dir);
	}

	/** Writes name (a file name) of width x height pixels; band i of bandHeight rows has colour i. */
	void writePng (const std::string& name, int width, int height, const std::vector<VSTGUI::CColor>& bands,
	               int bandHeight = 0) const
	{
		cairo_surface_t* surface = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, width, height);
		cairo_t* cr = cairo_create (surface);
		bandHeight = bandHeight > 0 ? bandHeight : height;
		for (size_t i = 0; i < bands.size (); ++i)
		{
			cairo_set_source_rgba (cr, bands[i].normRed (), bands[i].normGreen (), bands[i].normBlue (), 1.);
			cairo_rectangle (cr, 0, double (i) * bandHeight, width, bandHeight);
			cairo_fill (cr);
		}
		cairo_destroy (cr);
		cairo_surface_write_to_png (surface, (dir / name).c_str ());
		cairo_surface_destroy (surface);
	}

	std::filesystem::path dir;
};
