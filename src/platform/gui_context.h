#pragma once

// Text needs Qt's GUI application object (fonts). The viewer makes its own; tests, benchmarks and
// other headless callers get one made on first need, on the offscreen platform unless another is
// set. Call before any QFont use outside the viewer.
// False when the process runs a non-GUI application object: then no text can be drawn.
bool ensureGuiContext();
