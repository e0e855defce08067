/*
 * Builds and combines column-major matrices for column vectors, so translation sits in elements 12
 * to 14 and the right-hand factor of a product acts first.
 */
#include "engine/render/Mat4.h"

namespace engine {

// Opposite bounds must differ, since each axis divides by its extent. With left 0 and right 1024,
// x = 1024 gives 2 - 1 = 1. Depth is negated: z = -nearZ lands on -1.
Mat4 Mat4::orthographic(float left, float right, float bottom, float top, float nearZ, float farZ) {
    Mat4 r;
    r.m[0] = 2.f / (right - left);
    r.m[5] = 2.f / (top - bottom);
    r.m[10] = -2.f / (farZ - nearZ);
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    r.m[14] = -(farZ + nearZ) / (farZ - nearZ);
    return r;
}

Mat4 Mat4::fromAffine(const AffineTransform& t) {
    Mat4 r;
    r.m[0] = t.a;
    r.m[1] = t.b;
    r.m[4] = t.c;
    r.m[5] = t.d;
    r.m[12] = t.tx;
    r.m[13] = t.ty;
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0.f;
            for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = s;
        }
    return r;
}

Vec2 Mat4::transformPoint(Vec2 p, float z) const {
    const float x = m[0] * p.x + m[4] * p.y + m[8] * z + m[12];
    const float y = m[1] * p.x + m[5] * p.y + m[9] * z + m[13];
    const float w = m[3] * p.x + m[7] * p.y + m[11] * z + m[15];
    // Skips the divide when w is 0.
    return w != 0.f ? Vec2(x / w, y / w) : Vec2(x, y);
}

}  // namespace engine
