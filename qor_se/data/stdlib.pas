{ The standard types, routines and classes a QOR script may use, as the
  editor's syntax check knows them. Read by the check's own front end: the
  interface part of a unit, headings only. Real, Variant and Pointer are built
  into the check; everything else is declared here. A parameter typed Variant
  takes a value of any type (the routines that work on strings and arrays
  alike); a default value makes a trailing argument optional. }
unit QorStdLib;

interface

type
  Integer   = -2147483648..2147483647;
  LongInt   = Integer;
  Cardinal  = 0..4294967295;
  LongWord  = Cardinal;
  Int64     = -9223372036854775807..9223372036854775807;
  ShortInt  = -128..127;
  SmallInt  = -32768..32767;
  Byte      = 0..255;
  Word      = 0..65535;
  Boolean   = (False, True);
  Char      = #0..#65535;
  WideChar  = Char;
  AnsiChar  = Char;
  AnsiString = string;
  WideString = string;
  Double    = Real;
  Single    = Real;
  Extended  = Real;
  Currency  = Real;
  TDateTime = Real;

  TMsgDlgType = (mtWarning, mtError, mtInformation, mtConfirmation, mtCustom);
  TMsgDlgBtn = (mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll,
    mbNoToAll, mbYesToAll, mbHelp);
  TMsgDlgButtons = set of TMsgDlgBtn;
  TDuplicates = (dupIgnore, dupAccept, dupError);
  TReplaceFlag = (rfReplaceAll, rfIgnoreCase);
  TReplaceFlags = set of TReplaceFlag;

  TObject = class
  public
    constructor Create;
    destructor Destroy;
    procedure Free;
    function ClassName: string;
  end;

  TPersistent = class(TObject)
  public
    procedure Assign(Source: TPersistent);
  end;

  TComponent = class(TPersistent)
  public
    constructor Create(AOwner: TComponent);
    property Name: string;
    property Tag: Integer;
    property Owner: TComponent;
    property ComponentCount: Integer;
    property Components[Index: Integer]: TComponent;
  end;

  Exception = class(TObject)
  public
    constructor Create(const Msg: string);
    property Message: string;
  end;

  TStrings = class(TPersistent)
  public
    function Add(const S: string): Integer;
    function AddObject(const S: string; AObject: TObject): Integer;
    procedure AddStrings(Strings: TStrings);
    procedure Append(const S: string);
    procedure BeginUpdate;
    procedure EndUpdate;
    procedure Clear;
    procedure Delete(Index: Integer);
    procedure Exchange(Index1, Index2: Integer);
    procedure Insert(Index: Integer; const S: string);
    procedure Move(CurIndex, NewIndex: Integer);
    function IndexOf(const S: string): Integer;
    function IndexOfName(const Name: string): Integer;
    function IndexOfObject(AObject: TObject): Integer;
    procedure LoadFromFile(const FileName: string);
    procedure SaveToFile(const FileName: string);
    property Count: Integer;
    property Text: string;
    property CommaText: string;
    property DelimitedText: string;
    property Delimiter: Char;
    property QuoteChar: Char;
    property Strings[Index: Integer]: string; default;
    property Objects[Index: Integer]: TObject;
    property Names[Index: Integer]: string;
    property Values[const Name: string]: string;
  end;

  TStringList = class(TStrings)
  public
    function Find(const S: string; var Index: Integer): Boolean;
    procedure Sort;
    property Sorted: Boolean;
    property Duplicates: TDuplicates;
    property CaseSensitive: Boolean;
  end;

  { The common dialogs. Execute shows the dialog and is True when the user
    confirmed it. }
  TColor = Integer;
  TOpenOption = (ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir,
    ofShowHelp, ofNoValidate, ofAllowMultiSelect, ofExtensionDifferent,
    ofPathMustExist, ofFileMustExist, ofCreatePrompt, ofShareAware,
    ofNoReadOnlyReturn, ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames,
    ofOldStyleDialog, ofNoDereferenceLinks, ofEnableIncludeNotify,
    ofEnableSizing, ofDontAddToRecent, ofForceShowHidden);
  TOpenOptions = set of TOpenOption;
  TColorDialogOption = (cdFullOpen, cdPreventFullOpen, cdShowHelp,
    cdSolidColor, cdAnyColor);
  TColorDialogOptions = set of TColorDialogOption;
  TFontDialogOption = (fdAnsiOnly, fdTrueTypeOnly, fdEffects, fdFixedPitchOnly,
    fdForceFontExist, fdNoFaceSel, fdNoOEMFonts, fdNoSimulations, fdNoSizeSel,
    fdNoStyleSel, fdNoVectorFonts, fdShowHelp, fdWysiwyg, fdLimitSize,
    fdScalableOnly, fdApplyButton);
  TFontDialogOptions = set of TFontDialogOption;
  TPrintRange = (prAllPages, prSelection, prPageNums);
  TPrintDialogOption = (poPrintToFile, poPageNums, poSelection, poWarning,
    poHelp, poDisablePrintToFile);
  TPrintDialogOptions = set of TPrintDialogOption;

  TCommonDialog = class(TComponent)
  public
    function Execute: Boolean;
    property HelpContext: Integer;
  end;

  TOpenDialog = class(TCommonDialog)
  public
    property FileName: string;
    property Files: TStrings;
    property Filter: string;
    property FilterIndex: Integer;
    property InitialDir: string;
    property DefaultExt: string;
    property Title: string;
    property Options: TOpenOptions;
  end;

  TSaveDialog = class(TOpenDialog)
  end;

  TColorDialog = class(TCommonDialog)
  public
    property Color: TColor;
    property CustomColors: TStrings;
    property Options: TColorDialogOptions;
  end;

  TFontDialog = class(TCommonDialog)
  public
    property MinFontSize: Integer;
    property MaxFontSize: Integer;
    property Options: TFontDialogOptions;
  end;

  TPrintDialog = class(TCommonDialog)
  public
    property Copies: Integer;
    property Collate: Boolean;
    property FromPage: Integer;
    property ToPage: Integer;
    property MinPage: Integer;
    property MaxPage: Integer;
    property PrintRange: TPrintRange;
    property PrintToFile: Boolean;
    property Options: TPrintDialogOptions;
  end;

  TPrinterSetupDialog = class(TCommonDialog)
  end;

const
  mrNone = 0;
  mrOk = 1;
  mrCancel = 2;
  mrAbort = 3;
  mrRetry = 4;
  mrIgnore = 5;
  mrYes = 6;
  mrNo = 7;
  mrAll = 8;
  mrNoToAll = 9;
  mrYesToAll = 10;
  MaxInt = 2147483647;
  faReadOnly = $01;
  faHidden = $02;
  faSysFile = $04;
  faDirectory = $10;
  faArchive = $20;
  faAnyFile = $3F;

{ Conversions }
function IntToStr(Value: Int64): string;
function IntToHex(Value: Int64; Digits: Integer): string;
function StrToInt(const S: string): Integer;
function StrToIntDef(const S: string; Default: Integer): Integer;
function FloatToStr(Value: Extended): string;
function StrToFloat(const S: string): Extended;
function BoolToStr(B: Boolean; UseBoolStrs: Boolean = False): string;
function Chr(X: Integer): Char;
function Ord(X: Variant): Integer;
function Round(X: Extended): Int64;
function Trunc(X: Extended): Int64;

{ Strings }
function Copy(const S: string; Index, Count: Integer): string;
function Pos(const SubStr, S: string): Integer;
function Length(const S: Variant): Integer;
procedure Delete(var S: string; Index, Count: Integer);
procedure Insert(const Source: string; var S: string; Index: Integer);
function Trim(const S: string): string;
function TrimLeft(const S: string): string;
function TrimRight(const S: string): string;
function UpperCase(const S: string): string;
function LowerCase(const S: string): string;
function AnsiUpperCase(const S: string): string;
function AnsiLowerCase(const S: string): string;
function CompareText(const S1, S2: string): Integer;
function SameText(const S1, S2: string): Boolean;
function StringReplace(const S, OldPattern, NewPattern: string; Flags: TReplaceFlags): string;
function Format(const Fmt: string; const Args: array of const): string;
function QuotedStr(const S: string): string;
function StringOfChar(Ch: Char; Count: Integer): string;
function AnsiPos(const SubStr, S: string): Integer;
function UpCase(Ch: Char): Char;
function FormatFloat(const Fmt: string; Value: Extended): string;
function VarToStr(const V: Variant): string;

{ Ordinals, arrays, memory }
procedure Inc(var X: Variant; N: Integer = 1);
procedure Dec(var X: Variant; N: Integer = 1);
function High(const X: Variant): Integer;
function Low(const X: Variant): Integer;
procedure SetLength(var A: Variant; NewLength: Integer);
function Assigned(const P: Variant): Boolean;
procedure FreeAndNil(var Obj: Variant);
function Odd(X: Integer): Boolean;
function Abs(X: Variant): Variant;
function Sqrt(X: Extended): Extended;
function Int(X: Extended): Extended;
function Frac(X: Extended): Extended;
function Random(Range: Integer = 0): Variant;
procedure Randomize;

{ Dialogs }
procedure ShowMessage(const Msg: string);
function MessageDlg(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons;
  HelpCtx: Integer): Integer;
function InputBox(const ACaption, APrompt, ADefault: string): string;
function InputQuery(const ACaption, APrompt: string; var Value: string): Boolean;

{ Dates and times }
function Now: TDateTime;
function Date: TDateTime;
function Time: TDateTime;
function DateToStr(D: TDateTime): string;
function TimeToStr(T: TDateTime): string;
function DateTimeToStr(DateTime: TDateTime): string;
function StrToDate(const S: string): TDateTime;
function FormatDateTime(const Fmt: string; DateTime: TDateTime): string;

{ Files and folders }
function FileExists(const FileName: string): Boolean;
function DirectoryExists(const Directory: string): Boolean;
function ForceDirectories(const Dir: string): Boolean;
function ExtractFileName(const FileName: string): string;
function ExtractFilePath(const FileName: string): string;
function ExtractFileExt(const FileName: string): string;
function ChangeFileExt(const FileName, Extension: string): string;
function IncludeTrailingPathDelimiter(const S: string): string;
procedure Sleep(Milliseconds: Cardinal);

end.
