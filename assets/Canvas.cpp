/*
 * Draws antialiased vector pictures into float images on the CPU. A Shape pairs a signed distance
 * function, negative inside, with a box that bounds it; the shape functions build and combine
 * these pairs, and a Paint gives a colour for a point. Canvas maps local coordinates to pixels,
 * turns distances into coverage and blends the result into its Image. Coordinates run downwards in
 * y, and pixels hold colour already multiplied by alpha until ToRgba8 divides it out again.
 */
#include "assets/Canvas.h"

#include <algorithm>
#include <cmath>

namespace twinpath::artgen {

float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
float Length(Vec a) { return std::sqrt(Dot(a, a)); }
// A zero vector stays zero instead of dividing by zero; Bevel relies on this where the distance
// has no slope.
Vec Normalized(Vec a) {
    const float l = Length(a);
    return l > 0 ? a * (1.0f / l) : Vec{};
}
Vec Rotated(Vec a, float r) {
    const float c = std::cos(r), s = std::sin(r);
    return {a.x * c - a.y * s, a.x * s + a.y * c};
}
Vec Lerp(Vec a, Vec b, float t) { return a + (b - a) * t; }
Vec Polar(float radius, float radians) { return {radius * std::cos(radians), radius * std::sin(radians)}; }

Color Rgb(std::uint32_t hex, float alpha) {
    return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, alpha};
}
// t is not limited here, so a value outside 0 to 1 runs past the two colours.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color Lighter(Color c, float t) { return Mix(c, {1, 1, 1, c.a}, t); }
Color Darker(Color c, float t) { return Mix(c, {0, 0, 0, c.a}, t); }
Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

Box Grow(Box b, float by) { return {b.x0 - by, b.y0 - by, b.x1 + by, b.y1 + by}; }
Box Join(Box a, Box b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

namespace {

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Projects p onto the line and clamps the result to the ends, so beyond an end the distance is to
// that end point. A segment of no length counts as the point a.
float SegmentDistance(Vec p, Vec a, Vec b) {
    const Vec pa = p - a, ba = b - a;
    const float bb = Dot(ba, ba);
    const float h = bb > 0 ? Clamp01(Dot(pa, ba) / bb) : 0.0f;
    return Length(pa - ba * h);
}

// Starts inverted, so that the first point replaces all four sides; an empty list leaves it
// inverted.
Box BoxOf(const std::vector<Vec>& pts) {
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (Vec p : pts) b = Join(b, {p.x, p.y, p.x, p.y});
    return b;
}

}  // namespace

Shape Circle(Vec c, float r) {
    return {[=](Vec p) { return Length(p - c) - r; }, {c.x - r, c.y - r, c.x + r, c.y + r}};
}

// Approximates the distance, which has no simple closed form, by dividing the scaled radius by the
// length of its gradient. On an axis it is exact: with rx 5 and p 10 to the right of the centre,
// k0 is 2 and k1 is 0.4, which gives 5. Nearly equal radii go to Circle.
Shape Ellipse(Vec c, float rx, float ry) {
    if (std::fabs(rx - ry) < 1e-4f) return Circle(c, rx);
    return {[=](Vec p) {
                const Vec q = p - c;
                const float k0 = std::sqrt((q.x / rx) * (q.x / rx) + (q.y / ry) * (q.y / ry));
                const float k1 = std::sqrt((q.x / (rx * rx)) * (q.x / (rx * rx)) + (q.y / (ry * ry)) * (q.y / (ry * ry)));
                // At the centre the gradient vanishes and the division would fail; the nearest
                // edge is the smaller radius away.
                if (k1 <= 0) return -std::min(rx, ry);
                return k0 * (k0 - 1.0f) / k1;
            },
            {c.x - rx, c.y - ry, c.x + rx, c.y + ry}};
}

// Folds the plane into one quadrant and measures from the inner rectangle left after taking r off
// each side, then subtracts r again. With half sizes 10 and 5, r 2 and p 13 to the right of the
// centre, qx is 5 and qy is -3, so the distance is 3. The radius is cut to half the shorter side,
// beyond which the corners would overlap.
Shape RoundRect(Box b, float r) {
    const Vec c{(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
    const Vec half{(b.x1 - b.x0) / 2, (b.y1 - b.y0) / 2};
    r = std::min({r, half.x, half.y});
    return {[=](Vec p) {
                const float qx = std::fabs(p.x - c.x) - half.x + r;
                const float qy = std::fabs(p.y - c.y) - half.y + r;
                const float outside = Length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
                return outside + std::min(std::max(qx, qy), 0.0f) - r;
            },
            b};
}

Shape Rect(Box b) { return RoundRect(b, 0); }

// Finds the nearest edge by squared distance, with one square root at the end, and flips the sign
// at each edge crossing. Inside is therefore decided by the even-odd rule: winding direction does
// not matter, and a doubly enclosed area is a hole. Fewer than three points count as far outside
// everywhere.
Shape Polygon(std::vector<Vec> v) {
    const Box box = BoxOf(v);
    return {[v = std::move(v)](Vec p) {
                const std::size_t n = v.size();
                if (n < 3) return 1e9f;
                float d = Dot(p - v[0], p - v[0]);
                float s = 1.0f;
                for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
                    const Vec e = v[j] - v[i];
                    const Vec w = p - v[i];
                    const float ee = Dot(e, e);
                    const Vec b = w - e * (ee > 0 ? Clamp01(Dot(w, e) / ee) : 0.0f);
                    d = std::min(d, Dot(b, b));
                    // The y test includes one end of an edge and not the other, so a corner shared
                    // by two edges is not counted twice.
                    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
                    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
                }
                return s * std::sqrt(d);
            },
            box};
}

Shape Capsule(Vec a, Vec b, float width) {
    const float r = width / 2;
    return {[=](Vec p) { return SegmentDistance(p, a, b) - r; },
            Grow(Join({a.x, a.y, a.x, a.y}, {b.x, b.y, b.x, b.y}), r)};
}

// The joints and ends are round, because each segment is measured like a Capsule. The box must be
// taken before the points move into the function. A single point gives a dot, and no points give a
// distance far outside.
Shape Polyline(std::vector<Vec> pts, float width) {
    const float r = width / 2;
    const Box box = Grow(BoxOf(pts), r);
    return {[pts = std::move(pts), r](Vec p) {
                float d = 1e9f;
                for (std::size_t i = 1; i < pts.size(); ++i) d = std::min(d, SegmentDistance(p, pts[i - 1], pts[i]));
                if (pts.size() == 1) d = Length(p - pts[0]);
                return d - r;
            },
            box};
}

// The first corner points straight up at rotation 0, since y grows downwards.
Shape RegularPolygon(Vec c, float radius, int sides, float rotation) {
    std::vector<Vec> pts;
    for (int i = 0; i < sides; ++i) pts.push_back(c + Polar(radius, rotation - kPi / 2 + 2 * kPi * i / sides));
    return Polygon(std::move(pts));
}

// Even corners lie on the outer radius and odd ones on the inner. Five points make ten corners, 36
// degrees apart.
Shape Star(Vec c, float outer, float inner, int points, float rotation) {
    std::vector<Vec> pts;
    for (int i = 0; i < points * 2; ++i)
        pts.push_back(c + Polar(i % 2 ? inner : outer, rotation - kPi / 2 + kPi * i / points));
    return Polygon(std::move(pts));
}

// The area between the curve and the line y = bottom, from x0 to x1. The box takes its top from
// 257 samples of the curve.
Shape Below(std::function<float(float)> edge, float x0, float x1, float bottom) {
    float top = bottom;
    for (int i = 0; i <= 256; ++i) top = std::min(top, edge(x0 + (x1 - x0) * i / 256.0f));
    return {[edge = std::move(edge), x0, x1, bottom](Vec p) {
                // The vertical gap overstates the distance to a steep curve, so it is divided by
                // the length of the slope: at slope 1 a gap of 10 becomes about 7.1.
                const float e = edge(p.x), slope = (edge(p.x + 0.5f) - edge(p.x - 0.5f));
                const float d = (e - p.y) / std::sqrt(1 + slope * slope);
                return std::max({d, p.y - bottom, x0 - p.x, p.x - x1});
            },
            {x0, top, x1, bottom}};
}

Shape Union(Shape a, Shape b) {
    const Box box = Join(a.box, b.box);
    return {[a = std::move(a.sdf), b = std::move(b.sdf)](Vec p) { return std::min(a(p), b(p)); }, box};
}

// Blends the two where their distances differ by less than k, which must be above zero because it
// divides. Where they are equal the result drops by k / 4, for example by 2 with k = 8, and the
// box grows by that same most.
Shape SmoothUnion(Shape a, Shape b, float k) {
    const Box box = Grow(Join(a.box, b.box), k / 4);
    return {[a = std::move(a.sdf), b = std::move(b.sdf), k](Vec p) {
                const float da = a(p), db = b(p);
                const float h = std::max(k - std::fabs(da - db), 0.0f) / k;
                return std::min(da, db) - h * h * k * 0.25f;
            },
            box};
}

Shape Intersect(Shape a, Shape b) {
    const Box box{std::max(a.box.x0, b.box.x0), std::max(a.box.y0, b.box.y0), std::min(a.box.x1, b.box.x1),
                  std::min(a.box.y1, b.box.y1)};
    return {[a = std::move(a.sdf), b = std::move(b.sdf)](Vec p) { return std::max(a(p), b(p)); }, box};
}

// Negating b turns its outside into its inside. Cutting adds no area, so the box of a is still
// enough.
Shape Subtract(Shape a, Shape b) {
    const Box box = a.box;
    return {[a = std::move(a.sdf), b = std::move(b.sdf)](Vec p) { return std::max(a(p), -b(p)); }, box};
}

// A positive value grows the shape and a negative one shrinks it; when shrinking, the old box
// still covers the result and is kept.
Shape Offset(Shape s, float by) {
    const Box box = Grow(s.box, std::max(by, 0.0f));
    return {[f = std::move(s.sdf), by](Vec p) { return f(p) - by; }, box};
}

// A band centred on the edge, half its width on each side.
Shape Outline(Shape s, float width) {
    const Box box = Grow(s.box, width / 2);
    return {[f = std::move(s.sdf), width](Vec p) { return std::fabs(f(p)) - width / 2; }, box};
}

// Turns the shape about the pivot, then shifts it. The function undoes this in reverse order,
// shift first, to find where a point lay in the unmoved shape. Distances stay true because nothing
// is scaled.
Shape Moved(Shape s, Vec offset, float radians, Vec pivot) {
    const Box b = s.box;
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (Vec corner : {Vec{b.x0, b.y0}, Vec{b.x1, b.y0}, Vec{b.x0, b.y1}, Vec{b.x1, b.y1}}) {
        const Vec q = pivot + Rotated(corner - pivot, radians) + offset;
        box = Join(box, {q.x, q.y, q.x, q.y});
    }
    return {[f = std::move(s.sdf), offset, radians, pivot](Vec q) {
                return f(pivot + Rotated(q - offset - pivot, -radians));
            },
            box};
}

Path& Path::MoveTo(Vec p) {
    points_.push_back(p);
    return *this;
}
Path& Path::LineTo(Vec p) {
    points_.push_back(p);
    return *this;
}
// Flattens the curve into `steps` straight pieces. It begins at the last point, which is already
// stored, so i starts at 1; an empty path takes p itself as the beginning.
Path& Path::QuadTo(Vec c, Vec p, int steps) {
    const Vec a = points_.empty() ? p : points_.back();
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps, u = 1 - t;
        points_.push_back(a * (u * u) + c * (2 * u * t) + p * (t * t));
    }
    return *this;
}
Path& Path::CubicTo(Vec c1, Vec c2, Vec p, int steps) {
    const Vec a = points_.empty() ? p : points_.back();
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps, u = 1 - t;
        points_.push_back(a * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p * (t * t * t));
    }
    return *this;
}

Paint Solid(Color c) {
    return [c](Vec) { return c; };
}

namespace {
// Stops must be in rising order of `at`. Before the first and after the last their colours hold,
// and two stops at the same place make a hard edge. With stops at 0 and 0.5, t = 0.25 mixes them
// half and half.
Color AtStop(const std::vector<Stop>& stops, float t) {
    if (stops.empty()) return {};
    if (t <= stops.front().at) return stops.front().color;
    for (std::size_t i = 1; i < stops.size(); ++i)
        if (t <= stops[i].at) {
            const float span = stops[i].at - stops[i - 1].at;
            return Mix(stops[i - 1].color, stops[i].color, span > 0 ? (t - stops[i - 1].at) / span : 1.0f);
        }
    return stops.back().color;
}
}  // namespace

// Projects the point onto the line, giving 0 at `from` and 1 at `to`; points beside the line share
// the colour of their foot on it. The lower bound on dd avoids a division by zero when both ends
// coincide.
Paint Linear(Vec from, Vec to, std::vector<Stop> stops) {
    const Vec d = to - from;
    const float dd = std::max(Dot(d, d), 1e-9f);
    return [=](Vec p) { return AtStop(stops, Dot(p - from, d) / dd); };
}

Paint Radial(Vec centre, float radius, std::vector<Stop> stops) {
    return [=](Vec p) { return AtStop(stops, Length(p - centre) / radius); };
}

Image::Image(int width, int height)
    : w_(width), h_(height), px_(static_cast<std::size_t>(width) * height * 4, 0.0f) {}

// Takes a colour not yet multiplied by alpha and lays it over the pixel. White with alpha 0.5 on
// opaque black gives 0.5 in each colour and an alpha of 1. Points outside the image are ignored.
void Image::Blend(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    const float a = Clamp01(c.a * coverage);
    if (a <= 0) return;
    float* d = at(x, y);
    const float k = 1 - a;
    d[0] = c.r * a + d[0] * k;
    d[1] = c.g * a + d[1] * k;
    d[2] = c.b * a + d[2] * k;
    d[3] = a + d[3] * k;
}

// Replaces the pixels rather than blending, so a transparent colour really empties the image.
void Image::Clear(Color c) {
    for (std::size_t i = 0; i < px_.size(); i += 4) {
        px_[i] = c.r * c.a;
        px_[i + 1] = c.g * c.a;
        px_[i + 2] = c.b * c.a;
        px_[i + 3] = c.a;
    }
}

// The source is already multiplied by its alpha, so its colour needs only the opacity; multiplying
// by alpha again would darken soft edges. The loop is clipped on all sides, so dx and dy may be
// negative.
void Image::Composite(const Image& src, int dx, int dy, float opacity) {
    const int x0 = std::max(0, dx), y0 = std::max(0, dy);
    const int x1 = std::min(w_, dx + src.w_), y1 = std::min(h_, dy + src.h_);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const float* s = src.at(x - dx, y - dy);
            const float a = s[3] * opacity;
            if (a <= 0) continue;
            float* d = at(x, y);
            const float k = 1 - a;
            for (int i = 0; i < 3; ++i) d[i] = s[i] * opacity + d[i] * k;
            d[3] = a + d[3] * k;
        }
}

// Three box averages in a row come close to a Gaussian blur, and running sums make the cost
// independent of the radius. A radius of 5 gives r = 3, a window of 7 pixels; a radius that rounds
// to r = 0 changes nothing. The divisor stays the same at the borders, so what lies beyond the
// image counts as transparent and the edges fade.
void Image::Blur(float radius) {
    const int r = static_cast<int>(std::lround(radius / 1.7f));
    if (r < 1 || w_ == 0 || h_ == 0) return;
    const float norm = 1.0f / (2 * r + 1);
    const std::size_t stride = static_cast<std::size_t>(w_) * 4;
    std::vector<float> src;
    for (int n = 0; n < 3; ++n) {
        // Rows: a running sum along each row.
        std::vector<float> line(stride);
        for (int y = 0; y < h_; ++y) {
            float* row = &px_[y * stride];
            // The row is overwritten in place while the sum still needs its old values, so they
            // are read from a copy.
            std::copy(row, row + stride, line.begin());
            float sum[4] = {0, 0, 0, 0};
            for (int i = 0; i <= r && i < w_; ++i)
                for (int k = 0; k < 4; ++k) sum[k] += line[i * 4 + k];
            for (int x = 0; x < w_; ++x) {
                for (int k = 0; k < 4; ++k) row[x * 4 + k] = sum[k] * norm;
                // The sum covers x - r to x + r; for the next pixel one enters on the right and
                // one leaves on the left.
                const int add = x + r + 1, drop = x - r;
                for (int k = 0; k < 4; ++k) {
                    if (add < w_) sum[k] += line[add * 4 + k];
                    if (drop >= 0) sum[k] -= line[drop * 4 + k];
                }
            }
        }
        // Columns: running sums for a whole row at a time, so memory is read in order.
        src = px_;
        std::vector<float> sum(stride, 0.0f);
        // Rows 0 to r are the part of the first row's window that lies inside the image.
        for (int y = 0; y <= r && y < h_; ++y)
            for (std::size_t i = 0; i < stride; ++i) sum[i] += src[y * stride + i];
        for (int y = 0; y < h_; ++y) {
            float* row = &px_[y * stride];
            for (std::size_t i = 0; i < stride; ++i) row[i] = sum[i] * norm;
            const int add = y + r + 1, drop = y - r;
            if (add < h_)
                for (std::size_t i = 0; i < stride; ++i) sum[i] += src[add * stride + i];
            if (drop >= 0)
                for (std::size_t i = 0; i < stride; ++i) sum[i] -= src[drop * stride + i];
        }
    }
}

// Both images are aligned at their top left corners, and pixels beyond the mask are cleared.
// Colour is scaled along with alpha to keep the two consistent.
void Image::MaskBy(const Image& mask) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const float m = (x < mask.w_ && y < mask.h_) ? mask.at(x, y)[3] : 0.0f;
            float* d = at(x, y);
            for (int k = 0; k < 4; ++k) d[k] *= m;
        }
}

// Averages the source area under each new pixel, weighted by overlap. From 3 pixels to 2, the
// first new pixel covers 0 to 1.5: all of source pixel 0 and half of pixel 1.
Image Image::Scaled(int width, int height) const {
    Image out(width, height);
    const float sx = static_cast<float>(w_) / width, sy = static_cast<float>(h_) / height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float fx0 = x * sx, fx1 = (x + 1) * sx, fy0 = y * sy, fy1 = (y + 1) * sy;
            float acc[4] = {0, 0, 0, 0}, wsum = 0;
            for (int v = static_cast<int>(fy0); v < std::min(h_, static_cast<int>(std::ceil(fy1))); ++v) {
                const float wy = std::min(fy1, v + 1.0f) - std::max(fy0, static_cast<float>(v));
                for (int u = static_cast<int>(fx0); u < std::min(w_, static_cast<int>(std::ceil(fx1))); ++u) {
                    const float wx = std::min(fx1, u + 1.0f) - std::max(fx0, static_cast<float>(u));
                    const float wgt = wx * wy;
                    const float* s = at(u, v);
                    for (int k = 0; k < 4; ++k) acc[k] += s[k] * wgt;
                    wsum += wgt;
                }
            }
            float* d = out.at(x, y);
            // Divides by the weight actually gathered, so an area cut off at the border by
            // rounding does not darken the pixel.
            for (int k = 0; k < 4; ++k) d[k] = wsum > 0 ? acc[k] / wsum : 0.0f;
        }
    return out;
}

// Divides the colour by alpha, as 8-bit RGBA is wanted without the multiplication: colour 0.25 at
// alpha 0.5 is stored as 128 and 128. Fully transparent pixels become all zero.
std::vector<std::uint8_t> Image::ToRgba8() const {
    std::vector<std::uint8_t> out(px_.size());
    for (std::size_t i = 0; i < px_.size(); i += 4) {
        const float a = Clamp01(px_[i + 3]);
        for (int k = 0; k < 3; ++k) {
            const float v = a > 0 ? Clamp01(px_[i + k] / a) : 0.0f;
            out[i + k] = static_cast<std::uint8_t>(std::lround(v * 255));
        }
        out[i + 3] = static_cast<std::uint8_t>(std::lround(a * 255));
    }
    return out;
}

float Image::AlphaSum() const {
    // Summed in double, since a float total would lose small alphas once it has grown large.
    double sum = 0;
    for (std::size_t i = 3; i < px_.size(); i += 4) sum += px_[i];
    return static_cast<float>(sum);
}

// Moves along the axes as already turned and scaled, so the order of calls matters: after
// Scale(2), Translate(10, 0) shifts by 20 pixels.
void Canvas::Translate(float x, float y) {
    const Vec d = Rotated({x, y}, std::atan2(xf_.sn, xf_.c)) * xf_.s;
    xf_.tx += d.x;
    xf_.ty += d.y;
}
void Canvas::Scale(float k) { xf_.s *= k; }
// Rebuilds sine and cosine from the summed angle, which keeps them a unit pair over many calls.
void Canvas::Rotate(float radians) {
    const float a = std::atan2(xf_.sn, xf_.c) + radians;
    xf_.c = std::cos(a);
    xf_.sn = std::sin(a);
}
Vec Canvas::ToPixels(Vec q) const {
    return {xf_.tx + xf_.s * (xf_.c * q.x - xf_.sn * q.y), xf_.ty + xf_.s * (xf_.sn * q.x + xf_.c * q.y)};
}
// The exact reverse of ToPixels: shift, then scale, then the opposite rotation. The scale must not
// be zero.
Vec Canvas::ToLocal(Vec p) const {
    const float x = (p.x - xf_.tx) / xf_.s, y = (p.y - xf_.ty) / xf_.s;
    return {xf_.c * x + xf_.sn * y, -xf_.sn * x + xf_.c * y};
}

namespace {
struct PixelBox {
    int x0, y0, x1, y1;
};
// Bounds the box after the transform through its four corners, since a turned box needs more room.
// `grow` is in pixels, and the far sides are exclusive. A box off the image gives a far side at or
// before the near one, which the pixel loops pass over.
PixelBox PixelsOf(const Canvas& cv, Box b, int w, int h, float grow) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vec c : {Vec{b.x0, b.y0}, Vec{b.x1, b.y0}, Vec{b.x0, b.y1}, Vec{b.x1, b.y1}}) {
        const Vec p = cv.ToPixels(c);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return {std::max(0, static_cast<int>(std::floor(x0 - grow))), std::max(0, static_cast<int>(std::floor(y0 - grow))),
            std::min(w, static_cast<int>(std::ceil(x1 + grow))), std::min(h, static_cast<int>(std::ceil(y1 + grow)))};
}
}  // namespace

// Visits the pixels of `pb` that the shape covers, with their coverage.
// Blocks of 8 x 8 pixels whose centre lies far enough outside are skipped
// and those far enough inside are taken whole, so large shapes and thin
// outlines cost little more than their edges.
template <typename Visit>
void Canvas::Raster(const Shape& s, int x0, int y0, int x1, int y1, Visit visit) const {
    constexpr int kBlock = 8;
    // Half the diagonal of a block, about 5.7 pixels, plus 2 to spare: beyond this distance from
    // the centre, the edge cannot reach the block.
    const float margin = kBlock * 0.7072f + 2.0f;
    for (int by = y0; by < y1; by += kBlock)
        for (int bx = x0; bx < x1; bx += kBlock) {
            const int ex = std::min(bx + kBlock, x1), ey = std::min(by + kBlock, y1);
            // The factor 0.8 allows for functions that only approximate the distance, such as
            // Ellipse. A centre 10 pixels outside counts as 8, over the margin of about 7.7, and
            // is skipped; at 9 it counts as 7.2 and the pixels are tested one by one.
            const float d = s.sdf(ToLocal({(bx + ex) * 0.5f, (by + ey) * 0.5f})) * xf_.s * 0.8f;
            if (d > margin) continue;
            const bool inside = d < -margin;
            for (int y = by; y < ey; ++y)
                for (int x = bx; x < ex; ++x) {
                    const Vec q = ToLocal({x + 0.5f, y + 0.5f});
                    // Coverage falls from 1 to 0 across one pixel: half a pixel inside is full, on
                    // the edge is 0.5, half a pixel outside is none. The scale turns local
                    // distance into pixels, so edges stay equally sharp at any zoom.
                    const float cov = inside ? 1.0f : Clamp01(0.5f - s.sdf(q) * xf_.s);
                    if (cov > 0) visit(x, y, q, cov);
                }
        }
}

// The paint receives local coordinates, so a gradient moves, turns and scales with its shape.
void Canvas::Fill(const Shape& s, const Paint& paint) {
    const PixelBox pb = PixelsOf(*this, s.box, img_.width(), img_.height(), 1.5f);
    Raster(s, pb.x0, pb.y0, pb.x1, pb.y1, [&](int x, int y, Vec q, float cov) { img_.Blend(x, y, paint(q), cov); });
}

void Canvas::FillAll(const Paint& paint) {
    for (int y = 0; y < img_.height(); ++y)
        for (int x = 0; x < img_.width(); ++x) img_.Blend(x, y, paint(ToLocal({x + 0.5f, y + 0.5f})), 1.0f);
}

// Draws the shape in one colour on an image of its own, blurs that and lays it on the canvas. Call
// it before Fill if the shape is to lie on top of its shadow.
void Canvas::Shadow(const Shape& s, Vec offset, float blur, Color c) {
    const float blurPx = blur * xf_.s;
    // The margin leaves room for the blur to spread: 10 pixels give r = 6 in Blur, which reaches
    // 18 over its three passes, within the 22 added here.
    const PixelBox pb = PixelsOf(*this, s.box, img_.width(), img_.height(), 2.0f + blurPx * 2.0f);
    // Nothing to draw, and the sizes below could be negative.
    if (pb.x1 <= pb.x0 || pb.y1 <= pb.y0) return;
    Image tmp(pb.x1 - pb.x0, pb.y1 - pb.y0);
    Raster(s, pb.x0, pb.y0, pb.x1, pb.y1, [&](int x, int y, Vec, float cov) { tmp.Blend(x - pb.x0, y - pb.y0, c, cov); });
    tmp.Blur(blurPx);
    // Subtracting the mapped origin removes the translation, so the offset is only turned and
    // scaled; it is then rounded to whole pixels.
    const Vec o = ToPixels(offset) - ToPixels({0, 0});
    img_.Composite(tmp, pb.x0 + static_cast<int>(std::lround(o.x)), pb.y0 + static_cast<int>(std::lround(o.y)));
}

// Lights the edges facing up and left and darkens those facing away, within `depth` local units of
// the edge. The strength falls with the square of the way in: at half the depth it is a quarter.
void Canvas::Bevel(const Shape& s, float depth, float light, float dark) {
    const PixelBox pb = PixelsOf(*this, s.box, img_.width(), img_.height(), 1.0f);
    const Vec lightDir = Normalized({-1, -1.3f});
    // Half a pixel in local units, so the slope is measured across one pixel at any scale.
    const float h = 0.5f / xf_.s;
    for (int y = pb.y0; y < pb.y1; ++y)
        for (int x = pb.x0; x < pb.x1; ++x) {
            const Vec q = ToLocal({x + 0.5f, y + 0.5f});
            const float d = s.sdf(q);
            const float cov = Clamp01(0.5f - d * xf_.s);
            if (cov <= 0 || -d > depth) continue;
            // Distance grows outwards, so this slope points away from the shape and serves as the
            // direction the edge faces.
            const Vec g = Normalized({s.sdf({q.x + h, q.y}) - s.sdf({q.x - h, q.y}),
                                      s.sdf({q.x, q.y + h}) - s.sdf({q.x, q.y - h})});
            const float ramp = 1 - Clamp01(-d / depth);
            const float k = Dot(g, lightDir) * ramp * ramp;
            if (k > 0) img_.Blend(x, y, {1, 1, 1, 1}, cov * k * light);
            else img_.Blend(x, y, {0, 0, 0, 1}, cov * -k * dark);
        }
}

}  // namespace twinpath::artgen
