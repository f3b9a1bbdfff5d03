# The browser build's page: vantora.html/.js/.wasm, and beside them a site folder a stock web server (or a
# CDN) serves as it is: the page, the service worker, the manifest and every packaged resource and bundle as a
# file of its own under a name with its content's hash, so it can be cached forever.
set(VANTORA_WEB_CONTENT_FROM "${PROJECT_SOURCE_DIR}/build/ci/app" CACHE PATH
    "A desktop build's app folder holding Resources/ and PackagedAssets/ (the content tools run there)")
set(VANTORA_WEB_DIR ${PROJECT_SOURCE_DIR}/content/web)
set_target_properties(vantora PROPERTIES SUFFIX ".html")
target_link_options(vantora PRIVATE
  "SHELL:-s MIN_WEBGL_VERSION=2" "SHELL:-s MAX_WEBGL_VERSION=2" "SHELL:-s FULL_ES3=1"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1" "SHELL:-s INITIAL_MEMORY=134217728" "SHELL:-s TOTAL_STACK=5242880"
  "SHELL:-s FORCE_FILESYSTEM=1" "SHELL:-s ENVIRONMENT=web" "SHELL:-s EXIT_RUNTIME=0" "SHELL:-s MINIFY_HTML=0"
  "SHELL:-s EXPORTED_FUNCTIONS=_main,_malloc,_free" "SHELL:-s EXPORTED_RUNTIME_METHODS=FS,IDBFS,ENV,callMain"
  -lidbfs.js
  "SHELL:--shell-file ${VANTORA_WEB_DIR}/shell.html" "SHELL:--pre-js ${VANTORA_WEB_DIR}/pre.js")
set_property(TARGET vantora APPEND PROPERTY LINK_DEPENDS ${VANTORA_WEB_DIR}/shell.html ${VANTORA_WEB_DIR}/pre.js)
if(VANTORA_WEB_THREADS)
  # The page makes its workers before the game starts, so a thread never waits for one to load mid-frame: two for
  # the background jobs, one each for the stores' writer and retry threads, and spare ones for the picture
  # chooser and a second store. Their code is the page's own, loaded by vantora.worker.js.
  target_link_options(vantora PRIVATE "SHELL:-s PTHREAD_POOL_SIZE=6" "SHELL:-s DEFAULT_PTHREAD_STACK_SIZE=1048576"
                      "SHELL:-s ENVIRONMENT=web,worker")
  # No site of its own: the plain build's site takes this page in beside its own (VANTORA_WEB_THREADED_FROM).
  return()
endif()

set(VANTORA_WEB_THREADED_FROM "" CACHE PATH
    "The threaded build's app folder (vantora.js, .wasm, .worker.js); the site then offers it to isolated pages")
set(VANTORA_WEB_THREADED_ARGS)
if(VANTORA_WEB_THREADED_FROM)
  set(VANTORA_WEB_THREADED_ARGS --threaded-page ${VANTORA_WEB_THREADED_FROM})
endif()
find_program(VANTORA_PYTHON python3 REQUIRED)
find_program(VANTORA_SVG_RENDERER rsvg-convert REQUIRED)
set(VANTORA_SITE_DIR ${PROJECT_BINARY_DIR}/site)
file(GLOB VANTORA_WEB_SOURCES CONFIGURE_DEPENDS ${VANTORA_WEB_DIR}/*)
add_custom_target(web_site ALL
  COMMAND ${VANTORA_PYTHON} ${VANTORA_WEB_DIR}/make_site.py --page $<TARGET_FILE_DIR:vantora>
          --content ${VANTORA_WEB_CONTENT_FROM} --web ${VANTORA_WEB_DIR} --icon ${PROJECT_SOURCE_DIR}/content/desktop/vantora.svg
          --svg-renderer ${VANTORA_SVG_RENDERER} --catalogue ${PROJECT_SOURCE_DIR}/content/catalogue/catalogue.json
          --out ${VANTORA_SITE_DIR} ${VANTORA_WEB_THREADED_ARGS}
  DEPENDS vantora ${VANTORA_WEB_SOURCES} ${PROJECT_SOURCE_DIR}/content/catalogue/catalogue.json
  COMMENT "Assembling the web site in ${VANTORA_SITE_DIR}"
  VERBATIM)
