#pragma once

// Raster face textures of a box: a picture turned into the bytes of a texture.

#include "platform/picture.h"
#include "platform/ref.h"

namespace Drafting {

// The picture's pixels as 24-bit colours, column after column (the pixel at column x and row y
// at byte offset 3 * (rows * x + y)). A picture narrower or lower than 64 pixels is first tiled
// into a 64 by 64 square. Nil throws NilObjectException; a picture smaller than 1 by 1 throws
// PlatformException.
Ref<MemoryBlock> getMBFromPicture(const Ref<Picture> &pic);

} // namespace Drafting
