/*
 * Compares two pallet records field by field and rescales one from one unit code to another.
 * comparePallet walks the fieldTests table in order, reading each member of both records through a
 * member pointer held in a variant and choosing the test by the member's type, so the first field
 * that differs ends the walk with false. Fields outside the table, among them amount, bayalpha,
 * orientation, position, tag and the designs, play no part. convertFromUnit takes three factors
 * from the unit converter text and multiplies lengths, weights and volumes by them, leaving ratios
 * such as the efficiencies as they are.
 */
#include "records/box.h"
#include "records/pallet.h"
#include "records/units.h"

#include <type_traits>
#include <variant>

namespace {

// How far two Doubles may lie apart and still count as equal.
enum class Within {
    Exactly, // Int32, Color, Boolean and texts: identical (texts by the system's comparison)
    Accuracy, // the unit accuracy of the receiver's unit
    Hundredth, // 0.01, whatever the unit
};

// One entry of the table: which member to read and, for a Double, which tolerance applies; members
// of other types ignore within.
struct FieldTest
{
    // Each alternative is a pointer to a Pallet member of one type, so another field is compared
    // by adding a row to the table, as long as its type is one of these.
    std::variant<double Pallet::*, int32_t Pallet::*, bool Pallet::*, Color Pallet::*,
                 std::string Pallet::*, std::vector<Ref<Box>> Pallet::*,
                 SharedArray<std::string> Pallet::*>
        field;
    Within within = Within::Exactly;
};

// In the order of comparison; the first test that fails decides.
const FieldTest fieldTests[] = {
    {&Pallet::areaefficiency, Within::Accuracy},
    {&Pallet::blackandwhite},
    {&Pallet::boxorder},
    {&Pallet::boxperheight},
    {&Pallet::boxperlayer},
    {&Pallet::boxperlength},
    {&Pallet::boxperpallet},
    {&Pallet::boxperwidth},
    {&Pallet::caixa},
    {&Pallet::code},
    {&Pallet::comment},
    {&Pallet::cubevolume, Within::Accuracy},
    {&Pallet::currency},
    {&Pallet::description},
    {&Pallet::dontStack},
    {&Pallet::dwgType},
    {&Pallet::filePath},
    {&Pallet::hasCorners},
    {&Pallet::hasStraps},
    {&Pallet::hasTopCap},
    {&Pallet::hasWrap},
    {&Pallet::heightconstraint, Within::Accuracy},
    {&Pallet::lengthconstraint, Within::Accuracy},
    {&Pallet::lengthlength},
    {&Pallet::loadheight, Within::Accuracy},
    {&Pallet::loadlength, Within::Accuracy},
    {&Pallet::loadvolume, Within::Accuracy},
    {&Pallet::loadweight, Within::Accuracy},
    {&Pallet::loadwidth, Within::Accuracy},
    {&Pallet::minloadheight, Within::Accuracy},
    {&Pallet::minloadlength, Within::Accuracy},
    {&Pallet::minloadwidth, Within::Accuracy},
    {&Pallet::name},
    {&Pallet::opac_, Within::Hundredth},
    {&Pallet::palletcolor},
    {&Pallet::palletheight, Within::Accuracy},
    {&Pallet::palletlength, Within::Accuracy},
    {&Pallet::pallettype},
    {&Pallet::palletvolume, Within::Accuracy},
    {&Pallet::palletweight, Within::Accuracy},
    {&Pallet::palletwidth, Within::Accuracy},
    {&Pallet::PPperpallet},
    {&Pallet::shippingCost, Within::Hundredth},
    {&Pallet::slipthickness, Within::Accuracy},
    {&Pallet::subPics},
    {&Pallet::SUFactor, Within::Hundredth},
    {&Pallet::tightness, Within::Hundredth},
    {&Pallet::type},
    {&Pallet::unit},
    {&Pallet::volumeefficiency, Within::Hundredth},
    {&Pallet::waytype},
    {&Pallet::weightconstraint, Within::Accuracy},
    {&Pallet::weightefficiency, Within::Accuracy},
    {&Pallet::widthconstraint, Within::Accuracy},
    {&Pallet::widthlength},
};

} // namespace

bool Pallet::comparePallet(const Ref<Pallet> &other) const
{
    // other must refer to a pallet: it is dereferenced without a check.
    const Pallet &o = *other;
    // Read once from this pallet's unit code and used for every field marked Accuracy.
    const double accuracy = Globals::getAccuracyFromUnit(unit);

    for (const FieldTest &test : fieldTests) {
        // std::visit calls the lambda with the pointer's own type, and the if constexpr chain
        // below picks the comparison for that member type at compile time.
        const bool equal = std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(this->*member)>;
                const T &mine = this->*member;
                const T &theirs = o.*member;
                if constexpr (std::is_same_v<T, double>) {
                    // A difference equal to the tolerance still passes.
                    const double tolerance = test.within == Within::Hundredth ? 0.01 : accuracy;
                    // With a tolerance of 0.01, for example, 2.000 and 2.005 match while 2.000 and
                    // 2.02 do not.
                    return Abs(mine - theirs) <= tolerance;
                } else if constexpr (std::is_same_v<T, std::string>) {
                    return textEquals(mine, theirs);
                } else if constexpr (std::is_same_v<T, std::vector<Ref<Box>>>) {
                    if (mine.size() != theirs.size())
                        return false;
                    for (size_t i = 0; i < mine.size(); ++i) {
                        // Boxes are matched by position, so the same boxes in another order count
                        // as different; the call runs on the other pallet's box with this pallet's
                        // box as its argument.
                        if (!theirs[i]->compareBox(mine[i], false))
                            return false;
                    }
                    return true;
                } else if constexpr (std::is_same_v<T, SharedArray<std::string>>) {
                    // Only the number of entries counts, not their texts.
                    return mine->size() == theirs->size();
                } else {
                    // Int32, Boolean and Color members compare with their own ==.
                    return mine == theirs;
                }
            },
            test.field);
        if (!equal)
            return false;
    }
    return true;
}

void Pallet::convertFromUnit(int32_t from, int32_t to)
{
    // The converter text holds the length, weight and volume factors as its first three
    // blank-separated fields, and Val turns each into a Double.
    const std::string factors = Globals::getUnitConverters(from, to);
    const double fL = Val(NthField(factors, " ", 1));
    const double fW = Val(NthField(factors, " ", 2));
    const double fV = Val(NthField(factors, " ", 3));

    // Each box converts itself from the two unit codes, not from the factors read here.
    for (const Ref<Box> &box : caixa)
        box->ConvertWithFactor(from, to);

    // With a length factor of 2.5, for example, a loadlength of 40 becomes 100 and a palletheight
    // of 6 becomes 15.
    for (double Pallet::*length :
         {&Pallet::heightconstraint, &Pallet::lengthconstraint, &Pallet::loadheight,
          &Pallet::loadlength, &Pallet::loadwidth, &Pallet::minloadheight, &Pallet::minloadlength,
          &Pallet::minloadwidth, &Pallet::palletheight, &Pallet::palletlength, &Pallet::palletwidth,
          &Pallet::slipthickness, &Pallet::widthconstraint, &Pallet::x, &Pallet::y, &Pallet::z})
        this->*length *= fL;
    for (double Pallet::*weight :
         {&Pallet::loadweight, &Pallet::palletweight, &Pallet::weightconstraint})
        this->*weight *= fW;
    // Volumes take their own factor from the converter text rather than the cube of the length
    // factor.
    for (double Pallet::*volume : {&Pallet::loadvolume, &Pallet::palletvolume})
        this->*volume *= fV;
    // The extent and the unit code follow the values, so the record names the unit it holds.
    for (double &v : border)
        v *= fL;
    unit = to;
}
