#pragma once

// A small vector drawing kit for the generated art. Shapes are signed
// distance functions (negative inside), so every edge is anti-aliased by its
// exact distance to the pixel centre; paints are functions of the point.
// Everything is drawn in local units through a similarity transform
// (uniform scale, rotation, translation), so a face designed in 100 x 125
// units renders at any pixel size.

#include <cstdint>
#include <functional>
#include <vector>

namespace twinpath::artgen {

constexpr float kPi = 3.14159265358979f;

struct Vec {
    float x = 0, y = 0;
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(Vec a, float k) { return {a.x * k, a.y * k}; }
inline Vec operator*(float k, Vec a) { return {a.x * k, a.y * k}; }
float Dot(Vec a, Vec b);
float Length(Vec a);
Vec Normalized(Vec a);
Vec Rotated(Vec a, float radians);
Vec Lerp(Vec a, Vec b, float t);
Vec Polar(float radius, float radians);  // 0 rad points right, angles grow clockwise (y down)

// Straight (not premultiplied) colour, each channel 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};
Color Rgb(std::uint32_t hex, float alpha = 1.0f);
Color Mix(Color a, Color b, float t);
Color Lighter(Color c, float t);  // towards white by t
Color Darker(Color c, float t);   // towards black by t
Color WithAlpha(Color c, float alpha);

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
Box Grow(Box b, float by);
Box Join(Box a, Box b);

// A region: its signed distance (local units) and a box that holds it.
struct Shape {
    std::function<float(Vec)> sdf;
    Box box;
};

Shape Circle(Vec centre, float radius);
Shape Ellipse(Vec centre, float rx, float ry);
Shape RoundRect(Box box, float radius);
Shape Rect(Box box);
Shape Polygon(std::vector<Vec> points);  // any simple polygon, either winding
Shape Capsule(Vec a, Vec b, float width);  // a thick segment with round ends
Shape Polyline(std::vector<Vec> points, float width);
Shape RegularPolygon(Vec centre, float radius, int sides, float rotation = 0);
Shape Star(Vec centre, float outer, float inner, int points, float rotation = 0);
// The region under the curve y = edge(x) (y grows downwards) down to
// `bottom`, between x0 and x1: waves, hills.
Shape Below(std::function<float(float)> edge, float x0, float x1, float bottom);
Shape Union(Shape a, Shape b);
Shape SmoothUnion(Shape a, Shape b, float k);  // union with a blended seam k units wide
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
Shape Offset(Shape s, float by);      // grows (by > 0) or shrinks the region
Shape Outline(Shape s, float width);  // a band of `width` centred on the edge
// The shape moved by `offset`, turned by `radians` about `pivot` first.
Shape Moved(Shape s, Vec offset, float radians = 0, Vec pivot = {});

// Outline builder with Bezier curves, flattened to points.
class Path {
public:
    Path& MoveTo(Vec p);
    Path& LineTo(Vec p);
    Path& QuadTo(Vec c, Vec p, int steps = 16);
    Path& CubicTo(Vec c1, Vec c2, Vec p, int steps = 20);
    const std::vector<Vec>& points() const { return points_; }
    Shape Fill() const { return Polygon(points_); }
    Shape Stroke(float width) const { return Polyline(points_, width); }

private:
    std::vector<Vec> points_;
};

using Paint = std::function<Color(Vec)>;
struct Stop {
    float at;
    Color color;
};
Paint Solid(Color c);
Paint Linear(Vec from, Vec to, std::vector<Stop> stops);
Paint Radial(Vec centre, float radius, std::vector<Stop> stops);

// Premultiplied RGBA floats.
class Image {
public:
    Image() = default;
    Image(int width, int height);
    int width() const { return w_; }
    int height() const { return h_; }
    float* at(int x, int y) { return &px_[(static_cast<std::size_t>(y) * w_ + x) * 4]; }
    const float* at(int x, int y) const { return &px_[(static_cast<std::size_t>(y) * w_ + x) * 4]; }
    // Source-over of a straight colour with extra coverage.
    void Blend(int x, int y, Color c, float coverage);
    void Clear(Color c);
    // Draws `src` over this image with its top-left corner at (dx, dy).
    void Composite(const Image& src, int dx = 0, int dy = 0, float opacity = 1.0f);
    void Blur(float radius);  // three box passes, close to a Gaussian
    // Keeps this image only where `mask` is opaque (alpha multiply).
    void MaskBy(const Image& mask);
    Image Scaled(int width, int height) const;  // area-averaging resample
    std::vector<std::uint8_t> ToRgba8() const;  // straight alpha
    float AlphaSum() const;

private:
    int w_ = 0, h_ = 0;
    std::vector<float> px_;
};

class Canvas {
public:
    explicit Canvas(Image& image) : img_(image) {}
    Image& image() { return img_; }

    // Transform from local units to pixels.
    void Translate(float x, float y);
    void Scale(float k);
    void Rotate(float radians);
    void Save() { stack_.push_back(xf_); }
    void Restore() {
        if (!stack_.empty()) { xf_ = stack_.back(); stack_.pop_back(); }
    }
    Vec ToPixels(Vec local) const;
    Vec ToLocal(Vec pixels) const;
    float scale() const { return xf_.s; }

    void Fill(const Shape& s, const Paint& paint);
    void Fill(const Shape& s, Color c) { Fill(s, Solid(c)); }
    // Paints every pixel of the image (a background).
    void FillAll(const Paint& paint);
    void Stroke(const Shape& s, float width, Color c) { Fill(Outline(s, width), Solid(c)); }
    // A soft blurred copy of the shape, `offset` and `blur` in local units.
    void Shadow(const Shape& s, Vec offset, float blur, Color c);
    // Lighting from the shape's own distance field: a rim that is lit on the
    // upper left and shaded on the lower right, `depth` local units wide.
    void Bevel(const Shape& s, float depth, float light, float dark);
    // Draws a premultiplied layer (same size as the canvas) over the canvas.
    void Layer(const Image& layer, float opacity = 1.0f) { img_.Composite(layer, 0, 0, opacity); }

private:
    template <typename Visit>
    void Raster(const Shape& s, int x0, int y0, int x1, int y1, Visit visit) const;

    struct Xf {
        float s = 1, c = 1, sn = 0, tx = 0, ty = 0;  // p = t + s * R * q
    };
    Image& img_;
    Xf xf_;
    std::vector<Xf> stack_;
};

}  // namespace twinpath::artgen
