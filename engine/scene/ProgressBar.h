// A frame of which only a share is shown: a bar that fills from one edge, or a pie that starts at
// 12 o'clock. It has the frame's size, a centred anchor and 0 per cent at first.
#pragma once

#include "engine/assets/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace engine {

class ProgressBar : public Node {
public:
    enum class Fill { FromLeft, FromBottom, Clockwise, CounterClockwise };

    ProgressBar(Ref<SpriteFrame> frame, Fill fill);

    float percentage() const { return percentage_; }
    // Kept within 0 to 100.
    void setPercentage(float percentage);

private:
    void draw(DrawList& list, const Transform& toScreen) const override;
    void drawWedge(DrawList& list, const Transform& toScreen, float fromTurn, float toTurn) const;

    Ref<SpriteFrame> frame_;
    Fill fill_;
    float percentage_ = 0;
};

}  // namespace engine
