#pragma once
// The screen pass of the post-processing volumes: copies the composed camera picture aside and
// draws it back through one shader (lens distortion, chromatic aberration, colour adjustments,
// vignette). Does nothing, and costs nothing, while no override changes the picture.
#include "platform/render/GlDevice.h"
#include "platform/render/RenderSystem.h"

namespace engine {

class PostProcessPass {
public:
    bool Init();
    void Apply(gl::Target& frame, gl::StreamBuffer& stream, RenderStats& stats);
    ~PostProcessPass();

private:
    gl::Program program_;
    gl::Target scratch_;
};

}  // namespace engine
