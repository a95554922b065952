// SPDX-License-Identifier: MIT
// The form's texts, held as UTF-16 like the toolkit's, as UTF-8 for files and the page's markup.
#pragma once

#include <string>
#include <string_view>

namespace form {

std::string utf8(std::u16string_view text);

} // namespace form
