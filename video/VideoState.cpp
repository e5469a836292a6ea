#include "video/VideoState.h"

float ZoomStep(float factor, bool zoomIn)
{
    if (zoomIn) {
        if (factor > 0.96f && factor < 1.0f) return 1.0f;
        return factor * 1.03f;
    }
    if (factor > 1.0f && factor < 1.04f) return 1.0f;
    float z = factor * 0.97f;
    return z == 0.0f ? 0.001f : z;
}
