// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace runfiles::detail {

// Pages per side (2, 4, 8) -> the arithmetic's page mode (0, 1, 2); throws Error(BadOptions).
int PageMode(int perSide);

}  // namespace runfiles::detail
