#pragma once

// The one vector drawing of the system: four typed shape lists and the element entries that give
// their painting order and the group end marks.
//
// Entry grammar: "<kind> <index>" followed by zero or more " ~" marks, kind one of "shape"
// (FSclosed), "oval" (CSclosed), "line" (theLines), "text" (texto). Producers should write entries
// and marks through the helpers below rather than by hand.

#include "drawing/shapes.h"
#include "platform/object2d.h"
#include "platform/picture.h"
#include "platform/ref.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Which list an element entry names.
enum class EntryKind { Shape, Oval, Line, Text, Other };

// An element entry read back: its kind, the index in that kind's list and whether it closes a
// group.
struct ElementEntry
{
    EntryKind kind = EntryKind::Other;
    int32_t index = 0;
    bool marked = false;
};

class GraphicDesign
{
public:
    GraphicDesign() = default;
    virtual ~GraphicDesign() = default;

    std::vector<Ref<CircleShape>> CSclosed;
    int32_t dimensions = 0;
    std::vector<std::string> elements;
    std::vector<Ref<StraightShape>> FSclosed;
    float height = 0; // Single
    std::string ID;
    float length = 0; // Single
    int32_t orientation = 0;
    std::vector<std::string> tags;
    std::vector<Ref<TextShape>> texto;
    std::vector<Ref<LineShape>> theLines;
    int32_t tipo = 0;
    float width = 0; // Single

    // Appends clones of the shapes that the source's entries name, shifted by the isometric image
    // of (x, y, z), with one unmarked entry each (a figure's clone shares the source figure's
    // points until either changes, see StraightShape::clone). Failures pass to the caller.
    virtual void add(const Ref<GraphicDesign> &source, float x, float y, float z);
    // Appends the two back walls and the floor of an open tray (a along x, b along y, wall height
    // c * f), each a copy of the pen. Ends quietly at any failure.
    virtual void backTray_(float a, float b, float c, float f, const Ref<StraightShape> &pen);
    // Figures and circles copied, texts and lines shared, tags left empty. Never throws: on any
    // failure it gives a new, empty design.
    virtual Ref<GraphicDesign> clone() const;
    // Merges the source as one keyed group, keeping groups in ascending key order. Ends quietly
    // at any failure.
    virtual void insert(int32_t key, const Ref<GraphicDesign> &source, float x, float y, float z);
    // Clones of the shapes in painting order, appended to the group given (or to a new one).
    virtual Ref<Group2D> spitGroup2D(const Ref<Group2D> &group = nullptr) const;
    // The same group holding this design's very texts and lines instead of copies, as clone
    // shares them: for a group that nothing paints or changes (a box's closedRSCdwg), where a
    // long label would otherwise cost every letter once more.
    Ref<Group2D> spitGroup2DSharingTexts(const Ref<Group2D> &group) const;
    // Draws the design into a new 32-bit picture at "scale x y" and its black silhouette into the
    // picture's mask.
    virtual Ref<Picture> spitPicture(const Ref<Group2D> &group, const std::string &placement,
                                     float width, float height) const;

    // --- entries and marks ---

    // "shape", "oval", "line" or "text"; "" for Other.
    static std::string kindWord(EntryKind kind);
    // The entry text for a shape: kind word, one blank, the index.
    static std::string entryText(EntryKind kind, int32_t index);
    // Reads an entry: field 1 the kind, field 2 the index, a mark when field 3 is "~".
    static ElementEntry readEntry(std::string_view entry);

    // Append the shape to its list and at once its entry; return the shape's index.
    int32_t appendShape(const Ref<StraightShape> &figure);
    int32_t appendOval(const Ref<CircleShape> &circle);
    int32_t appendLine(const Ref<LineShape> &line);
    int32_t appendText(const Ref<TextShape> &text);
    // Appends an entry for a shape already in its list.
    void appendEntry(EntryKind kind, int32_t index);
    // Room for `more` entries of a kind and their shapes, the lists grown as appending grows them,
    // with steps of the work (WorkLimits::check) while they are copied: a list of millions takes
    // a while to copy into a larger one.
    void makeRoom(EntryKind kind, size_t more);
    // Closes the element group that ends with the last entry (" ~" on it). An empty elements
    // throws std::out_of_range.
    void markGroupEnd();

private:
    // spitGroup2D, or with shareTexts spitGroup2DSharingTexts.
    Ref<Group2D> spit(const Ref<Group2D> &group, bool shareTexts) const;
};
