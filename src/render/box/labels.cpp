// The box code labels: one text shape per character, set out along the horizontal edge of the end
// face or the side face of the upright views.

#include "drawing/drafting.h"
#include "drawing/graphic_design.h"
#include "drawing/shapes.h"
#include "platform/work_limits.h"
#include "records/box.h"
#include "render/box/box_geometry.h"

#include <string_view>

void Box::addText(const Ref<GraphicDesign> &design, int32_t view, const std::string &text,
                  int32_t face, int32_t firstIndex)
{
    const double c = Drafting::isoCos;

    // The template carries no text: each character's copy gets its own, so that no shape keeps a
    // buffer the size of the whole label.
    TextShape templ;
    templ.TextFont = "Courier New";
    templ.FillColor = Color {0};
    templ.BorderColor = Color {0};

    // D along x, E along y, F up; view 1 has the end face on the right, so the faces trade.
    double D = 0, E = 0, F = 0;
    if (view == 0) {
        D = extlength;
        E = extwidth;
        F = extheight;
    } else if (view == 1) {
        D = extwidth;
        E = extlength;
        F = extheight;
        face = 3 - face;
    } else {
        return;
    }

    // The letters are read one at a time: a list of a long label's letters takes a while to fill.
    const int32_t n = Len(text);
    CharacterReader characters(text);
    // Room for every letter at once: a long label would otherwise leave the lists up to twice
    // the size they need, in every labelled view of every box.
    design->makeRoom(EntryKind::Text, size_t(n));
    double S = 0, X0 = 0, Y0 = 0;
    if (face == 1) {
        S = 1.25 * Min(F, (c * E) / n);
        X0 = BoxGeometry::isoCosHalf * E;
        Y0 = ((-F) + 0.5 * E) * 0.5 + 0.5 * S;
    } else if (face == 2) {
        X0 = c * (E + 0.5 * D);
        Y0 = (-0.5 * F) + 0.5 * (E - 0.5 * D);
        S = 1.25 * Min(F, (c * D) / n);
    } else {
        return;
    }
    templ.TextSize = S;
    templ.setX(X0);
    templ.setY(Y0);

    for (int32_t i = 1; i <= n; ++i) {
        WorkLimits::check();
        Ref<TextShape> character = templ.clone();
        character->Text = characters.next();
        character->setX(X0 + ((c * S) * (i - 0.5 * (n + 1))) / 1.5);
        const double rise = ((((i - 1.5) - 0.5 * n) * 0.5) * S) / 1.5;
        character->setY(face == 1 ? Y0 + rise : Y0 - rise);
        design->texto.push_back(character);
        design->appendEntry(EntryKind::Text, firstIndex + i - 1);
    }
}
