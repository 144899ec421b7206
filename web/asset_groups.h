#pragma once
// The order the page fetches the game's files in, so that the first frame of
// the menu waits for nothing the menu does not show. Four groups, each fetched
// once the one before it is in: the menu's pictures, the font and the rules
// text (the program reads it in one go); the table's
// pictures; the sounds (the first deal plays one); the extras (the other card
// design, the four-colour decks). The pictures of a group come in one pack, by
// rank: the menu's pack holds only what its first frame shows; the table's
// starts with the menu's buttons pressed, then what its start screen shows,
// then what the deal shows, then the rest. The page decodes each picture as
// soon as its bytes are in; a picture the game draws before then holds the
// game with the page's loading screen.
#include <string>

namespace asset_groups {

// In the order they are fetched; None: not fetched by the page itself.
enum class Group { Menu, Table, Sounds, Extras, None };

struct Place {
    Group group = Group::None;
    int rank = 0;  // within the group: the lower the sooner
};

// Where a file of the generated asset folder ("Background.png", "res/c1.png")
// comes in the page's download.
Place placeOf(const std::string& name);

// "menu", "table", "sounds", "extras".
const char* groupName(Group group);

}  // namespace asset_groups
