#pragma once

#include <string>
#include <string_view>

/** The name of a function as the scanner's log shows it, class included ("Sifteron::initialise"),
    from g++'s __PRETTY_FUNCTION__ text ("void Sifteron::initialise(const juce::String&)"). */
std::string qualifiedFunctionName (std::string_view prettyFunction);

// spdlog names the logging function with __FUNCTION__, which g++ leaves without its class. Each
// logging call site keeps its own qualified name, made once.
#define SPDLOG_FUNCTION                                                                                                \
    (                                                                                                                  \
        [] (const char* prettyFunction)                                                                                \
        {                                                                                                              \
            static const std::string name = qualifiedFunctionName (prettyFunction);                                    \
            return name.c_str();                                                                                       \
        }(static_cast<const char*> (__PRETTY_FUNCTION__)))

#include <spdlog/spdlog.h>
