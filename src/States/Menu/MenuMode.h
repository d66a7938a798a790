// How the menus open. From play, the main screen offers Load World even
// when no saved world is counted; everywhere else only when one is.
#pragma once

namespace kw {

enum class MenuMode { Default, FromPlay };

}  // namespace kw
