#include "drawing/graphic_design.h"
#include "platform/host.h"
#include "records/box.h"
#include "records/package.h"
#include "records/pallet.h"

void Pallet::eraseDrawings()
{
    // Emptied before they are resized, so that every earlier entry is let go.
    fullPalletDWG.clear();
    fullPalletDWG.resize(2);
    emptyPalletDWG.clear();
    emptyPalletDWG.resize(2);
    disenho.clear();
    disenho.resize(4);
    // A new dictionary rather than the old one cleared: a copy that shares the old cache keeps it.
    Pic3D = makeRef<PictureDictionary>();

    // The lists are read again on every pass.
    for (size_t i = 0; i < caixa.size(); ++i) {
        const Ref<Box> box = caixa[i];
        // The packages are drawn anew in place: a placed copy draws its own.
        box->ownPackages();
        for (size_t k = 0; k < box->PP.size(); ++k) {
            const Ref<Package> pack = box->PP[k];
            pack->disenho.clear();
            pack->initDrawings();
            Yield();
        }
        box->initBoxSketches();
        Yield();
    }
}
