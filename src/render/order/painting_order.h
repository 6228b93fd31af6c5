#pragma once

// The layered painting order of the packages of a turned box, apart from how their blockers are
// found: first every package that nothing blocks, then every package whose blockers all lie in
// earlier layers, and so on, each layer by ascending index.

#include <cstdint>
#include <vector>

namespace PaintingOrder {

// blockers[i] lists the packages that must be painted before package i (each index once, none
// equal to i, all below blockers.size()). A package in a cycle, or waiting on one, is left out.
// Each package and each blocker is visited once, whatever the layers.
std::vector<size_t> inLayers(const std::vector<std::vector<uint32_t>> &blockers);

} // namespace PaintingOrder
