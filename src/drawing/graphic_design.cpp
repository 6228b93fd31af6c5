#include "drawing/graphic_design.h"

#include "drawing/drafting.h"
#include "platform/host.h"
#include "platform/text.h"
#include "platform/work_limits.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>

namespace {

// Inserts at an index from 0 to the size; any other index is the out-of-bounds failure.
template<class T> void insertAt(std::vector<T> &list, int32_t index, T value)
{
    if (index < 0 || index > static_cast<int32_t>(list.size()))
        throw std::out_of_range("insert index out of bounds");
    list.insert(list.begin() + index, std::move(value));
}

// The isometric shift of an offset; the sum and the difference pass through single precision.
double shiftX(float x, float y)
{
    return toSingle(double(x) + double(y)) * Drafting::isoCos;
}

double shiftY(float x, float y)
{
    return toSingle(double(y) - double(x)) * 0.5;
}

// Moves a clone by the shift: X first, then Y as (Y - z) + dY.
void moveBy(Object2D &shape, double dX, double dY, float z)
{
    shape.setX(shape.X() + dX);
    shape.setY((shape.Y() - double(z)) + dY);
}

// A clone of the listed shape, moved by the shift.
template<class Shape>
Ref<Shape> movedClone(const std::vector<Ref<Shape>> &list, int32_t index, double dX, double dY,
                      float z)
{
    Ref<Shape> copy = list.at(index)->clone();
    moveBy(*copy, dX, dY, z);
    return copy;
}

// Room for `more` items on the list, at least doubled as appending would grow it. A long list is
// copied into the larger one a few thousand items at a time, with a step between: growing a list
// of millions at once took a few hundred milliseconds, most of them the first touch of its new
// memory. Copied rather than moved, so that a stop on the way leaves the list as it was.
template<class T> void growFor(std::vector<T> &list, size_t more)
{
    const size_t need = list.size() + more;
    if (need <= list.capacity())
        return;
    const size_t capacity = std::max(need, 2 * list.capacity());
    constexpr size_t band = size_t(1) << 14;
    if (list.size() <= band) {
        list.reserve(capacity);
        return;
    }
    std::vector<T> larger;
    larger.reserve(capacity);
    for (size_t from = 0; from < list.size(); from += band) {
        WorkLimits::check();
        const size_t to = std::min(list.size(), from + band);
        larger.insert(larger.end(), list.begin() + std::ptrdiff_t(from),
                      list.begin() + std::ptrdiff_t(to));
    }
    WorkLimits::check();
    list.swap(larger);
}

int32_t kindSlot(EntryKind kind)
{
    return static_cast<int32_t>(kind);
}

} // namespace

// --- entries and marks ---

std::string GraphicDesign::kindWord(EntryKind kind)
{
    switch (kind) {
    case EntryKind::Shape:
        return "shape";
    case EntryKind::Oval:
        return "oval";
    case EntryKind::Line:
        return "line";
    case EntryKind::Text:
        return "text";
    case EntryKind::Other:
        break;
    }
    return "";
}

std::string GraphicDesign::entryText(EntryKind kind, int32_t index)
{
    return kindWord(kind) + " " + Str(index);
}

ElementEntry GraphicDesign::readEntry(std::string_view entry)
{
    ElementEntry result;
    const std::string word = NthField(entry, " ", 1);
    for (EntryKind kind : {EntryKind::Shape, EntryKind::Oval, EntryKind::Line, EntryKind::Text}) {
        if (textEquals(word, kindWord(kind))) {
            result.kind = kind;
            break;
        }
    }
    result.index = toInt32(Val(NthField(entry, " ", 2)));
    result.marked = textEquals(NthField(entry, " ", 3), "~");
    return result;
}

void GraphicDesign::makeRoom(EntryKind kind, size_t more)
{
    growFor(elements, more);
    switch (kind) {
    case EntryKind::Shape:
        growFor(FSclosed, more);
        break;
    case EntryKind::Oval:
        growFor(CSclosed, more);
        break;
    case EntryKind::Line:
        growFor(theLines, more);
        break;
    case EntryKind::Text:
        growFor(texto, more);
        break;
    case EntryKind::Other:
        break;
    }
}

void GraphicDesign::appendEntry(EntryKind kind, int32_t index)
{
    elements.push_back(entryText(kind, index));
}

int32_t GraphicDesign::appendShape(const Ref<StraightShape> &figure)
{
    FSclosed.push_back(figure);
    appendEntry(EntryKind::Shape, lastIndex(FSclosed));
    return lastIndex(FSclosed);
}

int32_t GraphicDesign::appendOval(const Ref<CircleShape> &circle)
{
    CSclosed.push_back(circle);
    appendEntry(EntryKind::Oval, lastIndex(CSclosed));
    return lastIndex(CSclosed);
}

int32_t GraphicDesign::appendLine(const Ref<LineShape> &line)
{
    theLines.push_back(line);
    appendEntry(EntryKind::Line, lastIndex(theLines));
    return lastIndex(theLines);
}

int32_t GraphicDesign::appendText(const Ref<TextShape> &text)
{
    texto.push_back(text);
    appendEntry(EntryKind::Text, lastIndex(texto));
    return lastIndex(texto);
}

void GraphicDesign::markGroupEnd()
{
    elements.at(lastIndex(elements)) += " ~";
}

// --- copy ---

Ref<GraphicDesign> GraphicDesign::clone() const
{
    try {
        auto copy = makeRef<GraphicDesign>();
        copy->ID = ID;
        copy->dimensions = dimensions;
        // A step every few hundred entries: a long label's design holds millions.
        size_t n = 0;
        for (const std::string &entry : elements) {
            if (++n % 256 == 0)
                WorkLimits::check();
            copy->elements.push_back(entry);
        }
        for (const Ref<CircleShape> &circle : CSclosed) {
            WorkLimits::check();
            copy->CSclosed.push_back(circle->clone());
        }
        for (const Ref<StraightShape> &figure : FSclosed) {
            WorkLimits::check();
            copy->FSclosed.push_back(figure->clone());
        }
        copy->height = height;
        copy->length = length;
        copy->orientation = orientation;
        // Texts and lines are shared with the copy, not cloned.
        for (const Ref<TextShape> &text : texto) {
            if (++n % 256 == 0)
                WorkLimits::check();
            copy->texto.push_back(text);
        }
        for (const Ref<LineShape> &line : theLines) {
            if (++n % 256 == 0)
                WorkLimits::check();
            copy->theLines.push_back(line);
        }
        copy->tipo = tipo;
        copy->width = width;
        return copy;
    } catch (...) {
        WorkLimits::passStop();
        return makeRef<GraphicDesign>();
    }
}

// --- composition ---

void GraphicDesign::add(const Ref<GraphicDesign> &source, float x, float y, float z)
{
    const GraphicDesign &from = *source;
    // Read once, so that adding a design into itself ends.
    const int32_t last = lastIndex(from.elements);
    // Room for as many entries and shapes as the design holds: each entry adds one of both.
    growFor(elements, from.elements.size());
    growFor(FSclosed, from.FSclosed.size());
    growFor(CSclosed, from.CSclosed.size());
    growFor(theLines, from.theLines.size());
    growFor(texto, from.texto.size());
    for (int32_t i = 0; i <= last; ++i) {
        // A box with a long label adds a million letters here: a step every few of them.
        if (i % 16 == 0)
            WorkLimits::check();
        const ElementEntry entry = readEntry(from.elements.at(i));
        const double dX = shiftX(x, y);
        const double dY = shiftY(x, y);
        switch (entry.kind) {
        case EntryKind::Shape:
            appendShape(movedClone(from.FSclosed, entry.index, dX, dY, z));
            break;
        case EntryKind::Oval:
            appendOval(movedClone(from.CSclosed, entry.index, dX, dY, z));
            break;
        case EntryKind::Line:
            appendLine(movedClone(from.theLines, entry.index, dX, dY, z));
            break;
        case EntryKind::Text:
            appendText(movedClone(from.texto, entry.index, dX, dY, z));
            break;
        case EntryKind::Other:
            break;
        }
    }
}

void GraphicDesign::backTray_(float a, float b, float c, float f, const Ref<StraightShape> &pen)
{
    try {
        const double k = Drafting::isoCos;
        const double A = a;
        const double B = b;
        const double h = toSingle(double(c) * double(f));
        const double aPlusB = toSingle(A + B);
        const double bMinusA = toSingle(B - A);
        const double kA = toSingle(k * A);
        const double halfA = toSingle(-0.5 * A);
        const double kAB = toSingle(k * aPlusB);
        const double halfBA = toSingle(0.5 * bMinusA);

        auto addWall = [&](double x1, double y1, double x2, double y2, double x3, double y3,
                           double x4, double y4) {
            Ref<StraightShape> figure = Drafting::copyPen(pen);
            figure->AddLine(toSingle(x1), toSingle(y1), toSingle(x2), toSingle(y2));
            figure->AddLine(toSingle(x3), toSingle(y3), toSingle(x4), toSingle(y4));
            appendShape(figure);
        };
        // The back wall in the plane y = 0, the one in the plane x = a, then the floor.
        addWall(0, 0, 0, toSingle(-h), kA, toSingle(halfA - h), kA, halfA);
        addWall(kA, halfA, kA, toSingle(halfA - h), kAB, toSingle(halfBA - h), kAB, halfBA);
        addWall(0, 0, kA, halfA, kAB, halfBA, toSingle(k * B), toSingle(0.5 * B));
    } catch (...) {
        WorkLimits::passStop();
        // A tray wall that cannot be drawn is left out; what was appended stays.
    }
}

void GraphicDesign::insert(int32_t key, const Ref<GraphicDesign> &source, float x, float y, float z)
{
    try {
        // Inserting a design into itself works on a copy: the pass below grows the lists it reads.
        const Ref<GraphicDesign> snapshot = source.get() == this ? clone() : source;
        const GraphicDesign &from = *snapshot;
        // A source without entries would make an empty group; nothing to insert.
        if (from.elements.empty())
            return;

        // Behind every group with a key not above this one.
        int32_t tagPos = -1;
        for (int32_t t = 0; t <= lastIndex(tags); ++t) {
            if (Val(NthField(tags.at(t), " ", 1)) > double(key)) {
                tagPos = t;
                break;
            }
        }

        if (tagPos < 0) {
            const size_t entriesBefore = elements.size();
            add(snapshot, x, y, z);
            // A source that names no shape makes no group (the mark would land on another's).
            if (elements.size() == entriesBefore)
                return;
            markGroupEnd();
            tags.push_back(Str(key) + " " + Str(lastIndex(elements)));
            return;
        }

        const int32_t before =
            tagPos == 0 ? -1 : toInt32(Val(NthField(tags.at(tagPos - 1), " ", 2)));

        // Per kind, the list index of the last shape before the new group.
        std::array<int32_t, 4> base = {-1, -1, -1, -1};
        for (int32_t pos = 0; pos <= before; ++pos) {
            const ElementEntry entry = readEntry(elements.at(pos));
            if (entry.kind != EntryKind::Other)
                ++base[kindSlot(entry.kind)];
        }

        const double dX = shiftX(x, y);
        const double dY = shiftY(x, y);
        std::array<int32_t, 4> inserted = {0, 0, 0, 0};
        int32_t count = 0; // entries placed so far
        for (int32_t k = 0; k <= lastIndex(from.elements); ++k) {
            const ElementEntry entry = readEntry(from.elements.at(k));
            if (entry.kind == EntryKind::Other)
                continue;
            const int32_t slot = kindSlot(entry.kind);
            const int32_t p = base[slot] + inserted[slot] + 1;
            switch (entry.kind) {
            case EntryKind::Shape:
                insertAt(FSclosed, p, movedClone(from.FSclosed, entry.index, dX, dY, z));
                break;
            case EntryKind::Oval:
                insertAt(CSclosed, p, movedClone(from.CSclosed, entry.index, dX, dY, z));
                break;
            case EntryKind::Line:
                insertAt(theLines, p, movedClone(from.theLines, entry.index, dX, dY, z));
                break;
            case EntryKind::Text:
                insertAt(texto, p, movedClone(from.texto, entry.index, dX, dY, z));
                break;
            case EntryKind::Other:
                break;
            }
            insertAt(elements, before + count + 1, entryText(entry.kind, p));
            ++inserted[slot];
            ++count;
        }
        if (count == 0)
            return;
        elements.at(before + count) += " ~";

        insertAt(tags, tagPos, Str(key) + " " + Str(before));

        // The entries behind the new group name shapes that moved up in their lists.
        const std::array<size_t, 4> added = {from.FSclosed.size(), from.CSclosed.size(),
                                             from.theLines.size(), from.texto.size()};
        for (int32_t pos = before + count + 1; pos <= lastIndex(elements); ++pos) {
            const std::string &old = elements.at(pos);
            const ElementEntry entry = readEntry(old);
            if (entry.kind == EntryKind::Other)
                continue;
            const double renumbered =
                Val(NthField(old, " ", 2)) + double(added[kindSlot(entry.kind)]);
            elements.at(pos) =
                kindWord(entry.kind) + " " + Str(renumbered) + " " + NthField(old, " ", 3);
        }

        // Each tag points at its group's marked entry again.
        int32_t t = 0;
        for (int32_t pos = 0; pos <= lastIndex(elements); ++pos) {
            if (textEquals(NthField(elements.at(pos), " ", 3), "~")) {
                tags.at(t) = NthField(tags.at(t), " ", 1) + " " + Str(pos);
                ++t;
            }
        }
    } catch (...) {
        WorkLimits::passStop();
        // Ends quietly; what was inserted so far stays.
    }
}

// --- vector groups and pictures ---

Ref<Group2D> GraphicDesign::spit(const Ref<Group2D> &group, bool shareTexts) const
{
    Ref<Group2D> target = group ? group : makeRef<Group2D>();
    // A new group takes its items at once; one appended to grows as it likes.
    if (target->Count() == 0)
        target->reserve(elements.empty() ? FSclosed.size() : elements.size());
    if (elements.empty()) {
        for (const Ref<StraightShape> &figure : FSclosed) {
            Yield();
            target->Append(figure->clone());
        }
        return target;
    }
    for (int32_t i = 0; i <= lastIndex(elements); ++i) {
        Yield();
        const ElementEntry entry = readEntry(elements.at(i));
        switch (entry.kind) {
        case EntryKind::Shape:
            target->Append(FSclosed.at(entry.index)->clone());
            break;
        case EntryKind::Oval:
            target->Append(CSclosed.at(entry.index)->clone());
            break;
        case EntryKind::Line:
            if (shareTexts)
                target->Append(theLines.at(entry.index));
            else
                target->Append(theLines.at(entry.index)->clone());
            break;
        case EntryKind::Text:
            if (shareTexts)
                target->Append(texto.at(entry.index));
            else
                target->Append(texto.at(entry.index)->clone());
            break;
        case EntryKind::Other:
            break;
        }
    }
    return target;
}

Ref<Group2D> GraphicDesign::spitGroup2D(const Ref<Group2D> &group) const
{
    return spit(group, false);
}

Ref<Group2D> GraphicDesign::spitGroup2DSharingTexts(const Ref<Group2D> &group) const
{
    return spit(group, true);
}

Ref<Picture> GraphicDesign::spitPicture(const Ref<Group2D> &group, const std::string &placement,
                                        float width, float height) const
{
    Ref<Group2D> drawing = spitGroup2D(group);
    drawing->Scale = Val(NthField(placement, " ", 1));
    auto picture = makeRef<Picture>(toInt32(width), toInt32(height), 32);
    picture->graphics().DrawObject(*drawing, toInt32(Val(NthField(placement, " ", 2))),
                                   toInt32(Val(NthField(placement, " ", 3))));
    // The silhouette: everything black, drawn again into the mask.
    const Color black;
    for (int32_t i = 0; i <= drawing->Count() - 1; ++i) {
        drawing->Item(i)->FillColor = black;
        drawing->Item(i)->BorderColor = black;
    }
    Ref<Picture> mask = picture->Mask();
    mask->graphics().DrawObject(*drawing, toInt32(Val(NthField(placement, " ", 2))),
                                toInt32(Val(NthField(placement, " ", 3))));
    return picture;
}
