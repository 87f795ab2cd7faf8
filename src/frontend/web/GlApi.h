// GlApi: the OpenGL entry points of the browser, GL ES 3.0 as WebGL2 offers them.
//
// The renderer includes this header by name; the build puts the platform's own copy on the include path
// (the desktop's is GL 3.3 core through libepoxy), so no renderer file knows which one it got. The renderer
// keeps to what both have.
#pragma once

#include <GLES3/gl3.h>
