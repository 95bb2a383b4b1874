// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing.h"

#include <cups/cups.h>

#include <algorithm>
#include <cmath>

namespace printing {

std::string PwgMediaName(double widthPoints, double heightPoints) {
    // PWG sizes are in hundredths of a millimetre, the narrow side first.
    auto hundredths = [](double points) {
        return static_cast<int>(std::lround(points * 2540.0 / 72.0));
    };
    int width = hundredths(std::min(widthPoints, heightPoints));
    int length = hundredths(std::max(widthPoints, heightPoints));
    // libcups answers from a buffer of the calling thread: copy it at once.
    const pwg_media_t* media = pwgMediaForSize(width, length);
    return media && media->pwg ? std::string(media->pwg) : std::string();
}

}  // namespace printing
