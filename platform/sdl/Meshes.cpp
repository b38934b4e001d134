#include "platform/sdl/Meshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>

namespace twinpath {

namespace {

// Grid coordinates along one axis of a face: a rounded rim at both ends and
// evenly spaced points across the flat middle, in -1..1 of the half extent.
std::vector<float> AxisSteps(float half, float radius, int rimSteps, int innerSteps) {
    std::vector<float> t;
    const float flat = half - radius;
    for (int i = 0; i < rimSteps; ++i) t.push_back(-half + radius * (static_cast<float>(i) / rimSteps));
    for (int i = 0; i <= innerSteps; ++i) t.push_back(-flat + 2 * flat * (static_cast<float>(i) / innerSteps));
    for (int i = 1; i <= rimSteps; ++i) t.push_back(flat + radius * (static_cast<float>(i) / rimSteps));
    return t;
}

}  // namespace

std::vector<MeshVertex> RoundedBox(Vec3 half, Vec3 radius, int rimSteps, int innerSteps) {
    std::vector<MeshVertex> out;
    // Each side: axis that is constant (and its sign), the two running axes.
    struct Side {
        int fixed;
        float sign;
        int a, b;
    };
    const Side sides[6] = {{2, 1, 0, 1}, {2, -1, 0, 1}, {0, 1, 1, 2}, {0, -1, 1, 2}, {1, 1, 0, 2}, {1, -1, 0, 2}};
    // Whether a quad run along a then b turns counter-clockwise seen from
    // outside the side (right-handed): (a x b) points along the side's normal.
    auto outwardTurn = [](const Side& s) {
        const bool cyclic = (s.a + 1) % 3 == s.b;  // x,y -> z; y,z -> x; z,x -> y
        return cyclic == (s.sign > 0);
    };
    for (const Side& s : sides) {
        const std::vector<float> ta = AxisSteps(half[s.a], radius[s.a], rimSteps, innerSteps);
        const std::vector<float> tb = AxisSteps(half[s.b], radius[s.b], rimSteps, innerSteps);
        auto make = [&](float u, float v) {
            Vec3 p(0);
            p[s.fixed] = s.sign * half[s.fixed];
            p[s.a] = u;
            p[s.b] = v;
            // Push the point onto the rounded surface: the inner box plus an
            // ellipsoidal cap of the radii.
            const Vec3 inner = glm::clamp(p, -(half - radius), half - radius);
            Vec3 n = (p - inner) / radius;
            const float len = glm::length(n);
            n = len > 1e-6f ? n / len : Vec3(0);
            if (len <= 1e-6f) n[s.fixed] = s.sign;
            MeshVertex vx{};
            const Vec3 surface = inner + n * radius;
            const Vec3 normal = glm::normalize(n / radius);
            for (int k = 0; k < 3; ++k) vx.position[k] = surface[k], vx.normal[k] = normal[k];
            return vx;
        };
        for (std::size_t i = 0; i + 1 < ta.size(); ++i)
            for (std::size_t j = 0; j + 1 < tb.size(); ++j) {
                MeshVertex q[4] = {make(ta[i], tb[j]), make(ta[i + 1], tb[j]), make(ta[i + 1], tb[j + 1]),
                                   make(ta[i], tb[j + 1])};
                // The face picture covers the flat part of the +z side, the
                // back picture the flat part of the -z side.
                const bool flat = s.fixed == 2 && i >= static_cast<std::size_t>(rimSteps) &&
                                  i + 1 < ta.size() - rimSteps && j >= static_cast<std::size_t>(rimSteps) &&
                                  j + 1 < tb.size() - rimSteps;
                for (MeshVertex& v : q) {
                    v.part = flat ? (s.sign > 0 ? 0.0f : 2.0f) : 1.0f;
                    const float fw = half.x - radius.x, fh = half.y - radius.y;
                    v.uv[0] = std::clamp(0.5f - v.position[0] / (2 * fw), 0.0f, 1.0f);
                    v.uv[1] = std::clamp(0.5f - v.position[1] / (2 * fh), 0.0f, 1.0f);
                }
                // Every triangle turns the same way seen from outside, so
                // the far side of an opaque box can be culled.
                const int order[6] = {0, 1, 2, 2, 3, 0};
                const int reversed[6] = {0, 3, 2, 2, 1, 0};
                for (int k : outwardTurn(s) ? order : reversed) out.push_back(q[k]);
            }
    }
    return out;
}

std::vector<MeshVertex> FlatQuad(float width, float height) {
    std::vector<MeshVertex> out;
    const float hx = width / 2, hy = height / 2;
    const float corners[4][2] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    const int order[6] = {0, 1, 2, 2, 3, 0};
    for (int k : order) {
        MeshVertex v{};
        v.position[0] = corners[k][0];
        v.position[1] = corners[k][1];
        v.normal[2] = -1;
        v.uv[0] = corners[k][0] / width + 0.5f;
        v.uv[1] = 0.5f - corners[k][1] / height;
        v.part = 0;
        out.push_back(v);
    }
    return out;
}

IndexedMesh ShareCorners(const std::vector<MeshVertex>& triangles) {
    IndexedMesh mesh;
    // Keyed by the bytes: corners merge only when bit for bit the same.
    using Key = std::array<unsigned char, sizeof(MeshVertex)>;
    std::map<Key, std::uint32_t> seen;
    for (const MeshVertex& v : triangles) {
        Key key;
        std::memcpy(key.data(), &v, sizeof v);
        auto it = seen.find(key);
        if (it == seen.end()) {
            it = seen.emplace(key, static_cast<std::uint32_t>(mesh.vertices.size())).first;
            mesh.vertices.push_back(v);
        }
        mesh.indices.push_back(it->second);
    }
    return mesh;
}

std::vector<PartRange> GroupByPart(IndexedMesh& mesh) {
    constexpr int kParts = 3;
    std::vector<std::uint32_t> byPart[kParts];
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const float part = mesh.vertices[mesh.indices[t]].part;
        const int k = std::clamp(static_cast<int>(std::lround(part)), 0, kParts - 1);
        byPart[k].insert(byPart[k].end(), mesh.indices.begin() + static_cast<std::ptrdiff_t>(t),
                         mesh.indices.begin() + static_cast<std::ptrdiff_t>(t + 3));
    }
    std::vector<PartRange> ranges;
    mesh.indices.clear();
    for (const auto& indices : byPart) {
        ranges.push_back({static_cast<std::uint32_t>(mesh.indices.size()), static_cast<std::uint32_t>(indices.size())});
        mesh.indices.insert(mesh.indices.end(), indices.begin(), indices.end());
    }
    return ranges;
}

}  // namespace twinpath
