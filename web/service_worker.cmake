# Writes SITE/sw.js from TEMPLATE: the list of every file of the site and a
# version that changes whenever any of them does, so a new build replaces the
# old offline copy in one go.
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(list_text "")
set(hashes "")
foreach(f ${files})
    file(MD5 ${SITE}/${f} h)
    string(APPEND hashes "${f}:${h}\n")
    string(APPEND list_text "  './${f}',\n")
endforeach()
string(MD5 version "${hashes}")
string(SUBSTRING ${version} 0 12 version)
file(READ ${TEMPLATE} text)
string(REPLACE "@VERSION@" "${version}" text "${text}")
string(REPLACE "@FILES@" "${list_text}" text "${text}")
file(WRITE ${SITE}/sw.js "${text}")
