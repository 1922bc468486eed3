# The two programs, laid out as bundles inside the build tree:
#   Brisko.app/Contents/{Info.plist, MacOS/Brisko, Resources/}
#   Brisko.app/Contents/Library/LoginItems/Brisko Helper.app/Contents/...

add_executable(Brisko "${CMAKE_SOURCE_DIR}/Views/Main/main.cpp")
target_link_libraries(Brisko PRIVATE brisko_ui)
set(BUNDLE_IDENTIFIER "${BRISKO_BUNDLE_ID}")
set(BUNDLE_NAME "Brisko")
set(BUNDLE_EXECUTABLE "Brisko")
brisko_bundle_program(Brisko "${BRISKO_APP_DIR}" "${CMAKE_SOURCE_DIR}/Resources/Bundles/Info.plist.in")

add_executable(BriskoHelper "${CMAKE_SOURCE_DIR}/Helper/main.cpp")
target_link_libraries(BriskoHelper PRIVATE brisko_ui)
set_target_properties(BriskoHelper PROPERTIES OUTPUT_NAME "Brisko Helper")
set(BUNDLE_IDENTIFIER "${BRISKO_HELPER_BUNDLE_ID}")
set(BUNDLE_NAME "Brisko Helper")
set(BUNDLE_EXECUTABLE "Brisko Helper")
brisko_bundle_program(BriskoHelper "${BRISKO_HELPER_APP_DIR}" "${CMAKE_SOURCE_DIR}/Resources/Bundles/Info.plist.in")

# Resources: strings tables and images of each program are copied into its
# bundle at build time.
# The images of the controls (Resources/Images) are shared by both programs
# and land flat in Contents/Resources, where an image is looked up by name.
function(brisko_copy_resources target bundle_dir source_dir)
  file(GLOB_RECURSE resource_files CONFIGURE_DEPENDS RELATIVE "${source_dir}" "${source_dir}/*.lproj/*")
  set(outputs)
  foreach(rel IN LISTS resource_files)
    set(dst "${bundle_dir}/Contents/Resources/${rel}")
    add_custom_command(OUTPUT "${dst}"
      COMMAND ${CMAKE_COMMAND} -E copy_if_different "${source_dir}/${rel}" "${dst}"
      DEPENDS "${source_dir}/${rel}" VERBATIM)
    list(APPEND outputs "${dst}")
  endforeach()
  set(images_dir "${CMAKE_SOURCE_DIR}/Resources/Images")
  file(GLOB image_files CONFIGURE_DEPENDS RELATIVE "${images_dir}" "${images_dir}/*.svg" "${images_dir}/*.png")
  foreach(name IN LISTS image_files)
    set(dst "${bundle_dir}/Contents/Resources/${name}")
    add_custom_command(OUTPUT "${dst}"
      COMMAND ${CMAKE_COMMAND} -E copy_if_different "${images_dir}/${name}" "${dst}"
      DEPENDS "${images_dir}/${name}" VERBATIM)
    list(APPEND outputs "${dst}")
  endforeach()
  # Other files of the bundle's own (Resources/Files) land flat beside them.
  file(GLOB plain_files CONFIGURE_DEPENDS RELATIVE "${source_dir}/Files" "${source_dir}/Files/*")
  foreach(name IN LISTS plain_files)
    set(dst "${bundle_dir}/Contents/Resources/${name}")
    add_custom_command(OUTPUT "${dst}"
      COMMAND ${CMAKE_COMMAND} -E copy_if_different "${source_dir}/Files/${name}" "${dst}"
      DEPENDS "${source_dir}/Files/${name}" VERBATIM)
    list(APPEND outputs "${dst}")
  endforeach()
  add_custom_target(${target}_resources ALL DEPENDS ${outputs})
  add_dependencies(${target} ${target}_resources)
endfunction()
file(MAKE_DIRECTORY "${BRISKO_APP_DIR}/Contents/Resources" "${BRISKO_HELPER_APP_DIR}/Contents/Resources")
brisko_copy_resources(Brisko "${BRISKO_APP_DIR}" "${CMAKE_SOURCE_DIR}/Resources")
brisko_copy_resources(BriskoHelper "${BRISKO_HELPER_APP_DIR}" "${CMAKE_SOURCE_DIR}/Helper/Resources")

# The embedded knowledge base: our XML source packed by kbpack.
set(BRISKO_KNOWLEDGE_BASE_SOURCE "${CMAKE_SOURCE_DIR}/Resources/KnowledgeBase/KnowledgeBase.xml")
set(BRISKO_KNOWLEDGE_BASE_FILE "${BRISKO_APP_DIR}/Contents/Resources/auth.cer")
add_custom_command(OUTPUT "${BRISKO_KNOWLEDGE_BASE_FILE}"
  COMMAND kbpack "${BRISKO_KNOWLEDGE_BASE_SOURCE}" "${BRISKO_KNOWLEDGE_BASE_FILE}"
  DEPENDS kbpack "${BRISKO_KNOWLEDGE_BASE_SOURCE}" VERBATIM)
add_custom_target(Brisko_knowledge_base ALL DEPENDS "${BRISKO_KNOWLEDGE_BASE_FILE}")
add_dependencies(Brisko Brisko_knowledge_base)
add_dependencies(Brisko brisko_packaged_handler)

# Both programs' icon: our own image, drawn at every size a bundle's icon
# file holds, named by each Info.plist ("CFBundleIconFile" "AppIcon").
set(BRISKO_ICON_SOURCE "${CMAKE_SOURCE_DIR}/Resources/Images/AppIcon.svg")
foreach(program IN ITEMS Brisko BriskoHelper)
  if(program STREQUAL "Brisko")
    set(icon_file "${BRISKO_APP_DIR}/Contents/Resources/AppIcon.icns")
  else()
    set(icon_file "${BRISKO_HELPER_APP_DIR}/Contents/Resources/AppIcon.icns")
  endif()
  add_custom_command(OUTPUT "${icon_file}"
    COMMAND iconmaker "${BRISKO_ICON_SOURCE}" "${icon_file}"
    DEPENDS iconmaker "${BRISKO_ICON_SOURCE}" VERBATIM)
  add_custom_target(${program}_icon ALL DEPENDS "${icon_file}")
  add_dependencies(${program} ${program}_icon)
endforeach()

# The panes' animated pictures, drawn by our own tool.
set(BRISKO_ANIMATIONS)
foreach(name IN ITEMS mondrake_AppStore_movie3_resized mondrake_AppStore_movie3_resized@2x Comp-1_2 Comp-1_2@2x)
  list(APPEND BRISKO_ANIMATIONS "${BRISKO_APP_DIR}/Contents/Resources/${name}.gif")
endforeach()
add_custom_command(OUTPUT ${BRISKO_ANIMATIONS}
  COMMAND gifmaker "${BRISKO_APP_DIR}/Contents/Resources"
  DEPENDS gifmaker VERBATIM)
add_custom_target(Brisko_animations ALL DEPENDS ${BRISKO_ANIMATIONS})
add_dependencies(Brisko Brisko_animations)
