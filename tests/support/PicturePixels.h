// A picture's pixels and transparency as one string, so that tests can tell whether
// two pictures look alike.
#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>

#include <string>

inline std::string picturePixels(const wxBitmap& bitmap)
{
    const wxImage image = bitmap.ConvertToImage();
    std::string bytes(reinterpret_cast<const char*>(image.GetData()),
                      size_t(image.GetWidth()) * image.GetHeight() * 3);
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            bytes += image.IsTransparent(x, y) ? 't' : 'o';
    return bytes;
}
