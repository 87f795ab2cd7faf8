// GlApi: the OpenGL entry points of the desktop, GL 3.3 core through libepoxy.
//
// The renderer includes this header by name; the build puts the platform's own copy on the include path
// (the browser's is GL ES 3.0 for WebGL2), so no renderer file knows which one it got.
#pragma once

#include <epoxy/gl.h>
