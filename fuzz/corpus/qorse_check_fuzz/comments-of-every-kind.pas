{ expect: OK }
// a line comment
(* a block comment
   over two lines, with } inside *)
begin { a brace comment with (* inside }
  ClearQuarantine; // the end of a line
  {$I-} ClearQuarantine (* between *) ;
end.
