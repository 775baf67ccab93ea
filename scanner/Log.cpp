#include "scanner/Log.h"

std::string qualifiedFunctionName (std::string_view prettyFunction)
{
    // The return type and qualifiers stand before the last blank ahead of the parameter list.
    auto name = prettyFunction.substr (0, prettyFunction.find ('('));
    if (const auto lastBlank = name.rfind (' '); lastBlank != std::string_view::npos)
        name.remove_prefix (lastBlank + 1);
    return std::string (name);
}
