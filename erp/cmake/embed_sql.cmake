# Writes a C++ source holding the text of SQL scripts, so that the DDL lives in .sql files and the
# library still needs no files at run time.
# cmake -DOUTPUT=<file.cpp> -DBASE_DIR=<dir> -DSCRIPTS="a.sql|b.sql" -P embed_sql.cmake
string(REPLACE "|" ";" script_list "${SCRIPTS}")
set(body "")
foreach(script IN LISTS script_list)
  file(READ "${BASE_DIR}/${script}" text)
  if(text MATCHES "\\)KORVA_SQL\"")
    message(FATAL_ERROR "${script} contains the raw-string delimiter )KORVA_SQL\"")
  endif()
  string(APPEND body "    {\"${script}\", R\"KORVA_SQL(${text})KORVA_SQL\"},\n")
endforeach()
file(WRITE "${OUTPUT}.tmp"
"// Generated from the SQL scripts of erp/ by embed_sql.cmake; do not edit.\n"
"#include \"erp/schema_scripts.h\"\n\n"
"namespace korva::erp {\n\n"
"const std::vector<SqlScript>& embeddedScripts() {\n"
"  static const std::vector<SqlScript> scripts = {\n"
"${body}"
"  };\n"
"  return scripts;\n"
"}\n\n"
"}  // namespace korva::erp\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
