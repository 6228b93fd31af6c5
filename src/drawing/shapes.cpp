#include "drawing/shapes.h"

#include "platform/text.h"
#include "platform/work_limits.h"

void StraightShape::addDLine(double x1, double y1, double x2, double y2)
{
    AddLine(toSingle(x1), toSingle(y1), toSingle(x2), toSingle(y2));
}

Ref<StraightShape> StraightShape::clone() const
{
    try {
        auto copy = makeRef<StraightShape>();
        // Style first: with no segments yet the rotation and scale move nothing.
        copy->Fill = Fill;
        copy->Border = Border;
        copy->FillColor = FillColor;
        copy->BorderColor = BorderColor;
        copy->BorderWidth = BorderWidth;
        copy->Rotation = Rotation;
        copy->Scale = Scale;
        // Segments at the coordinates they report, so the copy covers the same place at X = Y = 0.
        copy->roundedSegmentsOf(*this);
        return copy;
    } catch (...) {
        WorkLimits::passStop();
        return makeRef<StraightShape>();
    }
}

Ref<LineShape> LineShape::clone() const
{
    auto copy = makeRef<LineShape>();
    copy->Border = Border;
    copy->BorderColor = BorderColor;
    copy->BorderWidth = BorderWidth;
    copy->Fill = Fill;
    copy->FillColor = FillColor;
    copy->Rotation = Rotation;
    copy->Scale = Scale;
    // The start moves the end along, so the end is written last.
    copy->setX(X());
    copy->setY(Y());
    copy->X2 = X2;
    copy->Y2 = Y2;
    return copy;
}

Ref<CircleShape> CircleShape::clone() const
{
    auto copy = makeRef<CircleShape>();
    copy->Fill = Fill;
    copy->Border = Border;
    copy->FillColor = FillColor;
    copy->BorderColor = BorderColor;
    copy->BorderWidth = BorderWidth;
    copy->Rotation = Rotation;
    copy->Scale = Scale;
    copy->Width = Width;
    copy->Height = Height;
    copy->setX(X());
    copy->setY(Y());
    return copy;
}

void CircleShape::setProperties(int32_t unit, float width, Color borderColor, float borderOpacity,
                                Color fillColor, float fillOpacity)
{
    // The line-width factors held in single precision.
    float factor = 0.0f;
    if (unit == 0)
        factor = 1.0f;
    else if (unit == 1)
        factor = 0.1f;
    else if (unit == 2)
        factor = 0.03937008f;
    BorderWidth = toSingle(double(width) * double(factor));
    BorderColor = borderColor;
    Border = borderOpacity;
    FillColor = fillColor;
    Fill = fillOpacity;
}

namespace {

// The fifteen properties a text item carries into its copies.
void copyTextProperties(const StringShape &from, StringShape &to)
{
    to.Bold = from.Bold;
    to.Border = from.Border;
    to.BorderColor = from.BorderColor;
    to.BorderWidth = from.BorderWidth;
    to.Fill = from.Fill;
    to.FillColor = from.FillColor;
    to.Italic = from.Italic;
    to.Rotation = from.Rotation;
    to.Scale = from.Scale;
    to.Text = from.Text;
    to.TextFont = from.TextFont;
    to.TextSize = from.TextSize;
    to.Underline = from.Underline;
    to.setX(from.X());
    to.setY(from.Y());
}

} // namespace

Ref<TextShape> TextShape::clone() const
{
    auto copy = makeRef<TextShape>();
    copyTextProperties(*this, *copy);
    return copy;
}

Ref<StringShape> TextShape::createStringShape() const
{
    auto copy = makeRef<StringShape>();
    copyTextProperties(*this, *copy);
    return copy;
}
