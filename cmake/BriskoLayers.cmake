# The layers of the program. Sources are collected by folder so that a new
# class only needs its .h/.cpp pair; the folder decides the layer:
#   brisko_platform  Platform/**
#   brisko_model     Core/**, Model/**, Views/Texts/**, Views/Controls/Styling/**,
#                    Network/** and Helper/** except their UI/ subfolders
#   brisko_ui        Views/** except Views/Texts and Views/Controls/Styling, and
#                    the UI/ subfolders of Network/ and Helper/
# Views/Controls/Styling holds the parts of the controls that need no widgets
# (colours, fonts, marked-up texts, button looks, alerts) and that model code
# uses too.
# A file named main.cpp belongs to a program, never to a layer.

function(brisko_collect out)
  set(result)
  foreach(pattern IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${pattern}")
    list(APPEND result ${found})
  endforeach()
  list(FILTER result EXCLUDE REGEX "/main\\.cpp$")
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(brisko_add_model_library)
  brisko_collect(model_sources
    "Core/*.cpp" "Core/*.h"
    "Model/*.cpp" "Model/*.h"
    "Views/Texts/*.cpp" "Views/Texts/*.h"
    "Views/Controls/Styling/*.cpp" "Views/Controls/Styling/*.h"
    "Network/*.cpp" "Network/*.h"
    "Helper/*.cpp" "Helper/*.h")
  list(FILTER model_sources EXCLUDE REGEX "/(Network|Helper)/(.*/)?UI/")
  add_library(brisko_model STATIC ${model_sources})
  target_include_directories(brisko_model PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(brisko_model PUBLIC brisko_platform Qt6::Core Qt6::Gui Qt6::Xml Qt6::Network
    PkgConfig::MINIZIP PkgConfig::PCRE2 ZLIB::ZLIB OpenSSL::Crypto nlohmann_json::nlohmann_json)
  target_compile_definitions(brisko_model PUBLIC
    BRISKO_BUNDLE_ID="${BRISKO_BUNDLE_ID}"
    BRISKO_HELPER_BUNDLE_ID="${BRISKO_HELPER_BUNDLE_ID}")
  brisko_precompile(brisko_model core)
  brisko_unity_build_library(brisko_model)

  brisko_collect(ui_sources "Views/*.cpp" "Views/*.h" "Network/*/UI/*.cpp" "Network/UI/*.cpp"
    "Helper/UI/*.cpp" "Helper/UI/*.h")
  list(FILTER ui_sources EXCLUDE REGEX "/Views/(Texts|Controls/Styling)/")
  if(ui_sources)
    add_library(brisko_ui STATIC ${ui_sources})
  else()
    # Nothing drawn yet: keep the target so that programs link the same way.
    file(WRITE "${CMAKE_BINARY_DIR}/brisko_ui_empty.cpp" "// no widget classes yet\n")
    add_library(brisko_ui STATIC "${CMAKE_BINARY_DIR}/brisko_ui_empty.cpp")
  endif()
  target_include_directories(brisko_ui PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(brisko_ui PUBLIC brisko_model brisko_platform_widgets Qt6::Widgets Qt6::Svg)
  brisko_precompile(brisko_ui widgets)
  brisko_unity_build_library(brisko_ui)
endfunction()

# Lays out a bundle folder: Contents/Info.plist from a template and the
# program in Contents/MacOS.
function(brisko_bundle_program target bundle_dir template)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${bundle_dir}/Contents/MacOS")
  configure_file("${template}" "${bundle_dir}/Contents/Info.plist" @ONLY)
endfunction()
