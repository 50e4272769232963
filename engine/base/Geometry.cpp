/*
 * Inverts an affine map by Cramer's rule, dividing by the determinant of its two axes.
 */
#include "engine/base/Geometry.h"

namespace engine {

Point Transform::unapply(Point p) const {
    const Point d = p - origin;
    const float area = xAxis.x * yAxis.y - xAxis.y * yAxis.x;
    return {(d.x * yAxis.y - d.y * yAxis.x) / area, (d.y * xAxis.x - d.x * xAxis.y) / area};
}

}  // namespace engine
