#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace engine {

// The class name of T without its namespace ("engine::Foo<Bar>" gives "Foo<Bar>").
template <class T>
std::string ShortTypeName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                             std::free);
    std::string full = status == 0 && d ? d.get() : typeid(T).name();
    auto tmpl = full.find('<');
    auto cut = full.rfind("::", tmpl == std::string::npos ? std::string::npos : tmpl);
    return cut == std::string::npos ? full : full.substr(cut + 2);
}

}  // namespace engine
