# Copies the page's files next to the built game and writes the service worker with a version
# made of the hashes of everything it keeps offline. Run as a script: -DPAGE=... -DOUT=...
file(COPY ${PAGE}/ DESTINATION ${OUT} PATTERN "*.in" EXCLUDE)
set(hashes "")
foreach(file index.html page.js page.css manifest.webmanifest twenty-tricks.js twenty-tricks.wasm
             twenty-tricks.data pictures-1x.js pictures-1x.data pictures-2x.js pictures-2x.data)
  file(SHA1 ${OUT}/${file} hash)
  string(APPEND hashes ${hash})
endforeach()
string(SHA1 TT_WEB_VERSION "${hashes}")
string(SUBSTRING ${TT_WEB_VERSION} 0 12 TT_WEB_VERSION)
configure_file(${PAGE}/sw.js.in ${OUT}/sw.js @ONLY)
