// Paints the game's icon at build time: the first hero's portrait from the game's own art code,
// written as a PNG for the desktop entry.
#include "backend/sdl/Picture.h"
#include "engine/Resources.h"
#include "presentation/art/GameFigures.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: mightmaze_icon CONTENT_DIR OUT.png" << std::endl;
        return 2;
    }
    const engine::Resources resources(argv[1]);
    const mightmaze::art::ArtBook book = mightmaze::art::GameArtBook(resources, {});
    const engine::SpriteArt art = book.Make("icon_noob_blue_color");
    if (art.fallback || art.width <= 0) {
        std::cerr << "mightmaze_icon: the hero's portrait cannot be painted from " << argv[1]
                  << std::endl;
        return 1;
    }
    const engine::sdl::Picture picture{art.width, art.height, art.rgba};
    if (auto written = engine::sdl::WritePng(picture, argv[2]); !written) {
        std::cerr << "mightmaze_icon: " << written.error() << std::endl;
        return 1;
    }
    return 0;
}
