#include "qor_se/check/StandardLibrary.h"

namespace qorcheck {

// The names the editor declares for every check besides the catalogue. The
// constants keep their keys untranslated: the script sees the key, QOR expands
// it. The types of the search's time properties are not fixed anywhere, so they
// stay Variant and the check never objects to their use.
QString qorFixedDeclarations()
{
    return QStringLiteral(R"(
const
  AScriptName: string = '$QOR1298';
  AFileName: string = '$QOR0307';

type
  DWord = Variant;

  TFileSearch = class(TComponent)
  published
    property Found: Boolean;
    property ISDir: Boolean;
    property FileName: string;
    property FileAttr: Integer;
    property FileTime: Variant;
    property FileLastWriteTime: Variant;
    property FileLastAccessTime: Variant;
  public
    function FindFirst(AFileMask : string) : boolean;
    function FindNext : boolean;
    function FindClose : boolean;
  end;
)");
}

} // namespace qorcheck
