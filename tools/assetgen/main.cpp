// kwassetgen OUTPUT_DIR [CONTACT_DIR]
// Writes the game's texture packs and sound effects under OUTPUT_DIR/data
// and, when asked, a contact sheet of each pack into CONTACT_DIR. The same
// bytes come out on every run.
// kwassetgen --tile-probe DIR writes the seam check pictures instead.
// kwassetgen --icons DIR writes the game's icon in every size as
// DIR/hicolor/<n>x<n>/apps/kwaderholm.png.
#include <cstdio>
#include <filesystem>
#include <string>

#include "ContactSheet.h"
#include "Icon.h"
#include "Sounds.h"
#include "TexturePack.h"
#include "TileProbe.h"
#include "Wav.h"

namespace {

// Tests the error code, not the return value, because create_directories returns false when the
// directory already exists.
bool makeDir(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return !ec;
}

// One row of the pack table in main: the map's file name under data, then the name and zoom of its
// contact sheet.
struct PackFiles {
    kw::Pack pack;
    const char* mapName;
    const char* sheetName;
    int sheetZoom;
};

}  // namespace

// Returns the process exit code. The write stands to the left of "&& ok" so that one failed
// picture does not stop the later ones from being written.
int writeProbes(const std::filesystem::path& dir) {
    if (!makeDir(dir)) return 1;
    bool ok = kw::tileProbe(kw::Pack::Classic).writePng((dir / "tiles-classic.png").string());
    ok = kw::tileProbe(kw::Pack::Space).writePng((dir / "tiles-space.png").string()) && ok;
    ok = kw::tileProbe(kw::Pack::Hidef).writePng((dir / "tiles-hidef.png").string()) && ok;
    return ok ? 0 : 1;
}

int writeIcons(const std::filesystem::path& dir) {
    bool ok = true;
    for (int size : kw::ICON_SIZES) {
        const std::string n = std::to_string(size);
        const std::filesystem::path apps = dir / "hicolor" / (n + "x" + n) / "apps";
        // A directory that cannot be made skips only its own size; the loop goes on, and the
        // failure still shows in the exit code.
        ok = makeDir(apps) && kw::drawIcon(size).writePng((apps / "kwaderholm.png").string()) && ok;
    }
    return ok ? 0 : 1;
}

int main(int argc, char** argv) {
    // The option forms must be tested before the plain form, which also accepts two arguments and
    // would take "--icons" as the output directory.
    if (argc == 3 && std::string(argv[1]) == "--tile-probe") return writeProbes(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "--icons") return writeIcons(argv[2]);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR [CONTACT_DIR] | --tile-probe DIR | --icons DIR\n", argv[0]);
        // Exit code 2 means wrong usage; 1 means that a directory or file could not be written.
        return 2;
    }
    const std::filesystem::path data = std::filesystem::path(argv[1]) / "data";
    const std::filesystem::path sounds = data / "sounds";
    // Creating the sounds directory also creates data above it, where the maps go, so one call
    // serves both.
    if (!makeDir(sounds)) {
        std::fprintf(stderr, "cannot create %s\n", sounds.string().c_str());
        return 1;
    }
    // Null when no contact directory was given; the pack loop then skips the sheets.
    const char* contact = argc == 3 ? argv[2] : nullptr;
    if (contact && !makeDir(contact)) {
        std::fprintf(stderr, "cannot create %s\n", contact);
        return 1;
    }

    // Hidef maps are already four times as wide as the others, so their sheet is not enlarged.
    static const PackFiles PACKS[] = {
        {kw::Pack::Classic, "texmapClassic.png", "texmap-classic.png", 3},
        {kw::Pack::Space, "texmap.png", "texmap-space.png", 3},
        {kw::Pack::Hidef, "texmapHidef.png", "texmap-hidef.png", 1},
    };
    bool ok = true;
    for (const PackFiles& p : PACKS) {
        // The map is kept in a variable because the contact sheet is made from the same image,
        // without painting it again.
        kw::Image map = kw::buildTexturePack(p.pack);
        ok = map.writePng((data / p.mapName).string()) && ok;
        if (contact)
            ok = kw::contactSheet(map, p.sheetZoom).writePng((std::filesystem::path(contact) / p.sheetName).string()) &&
                 ok;
    }
    for (const kw::SoundEffect& fx : kw::synthesiseSounds())
        ok = kw::writeWav((sounds / fx.fileName).string(), fx.samples) && ok;
    // Failures are gathered up to here, so a run that ends with code 1 may still have written the
    // other files.
    if (!ok) {
        std::fprintf(stderr, "could not write every asset\n");
        return 1;
    }
    return 0;
}
