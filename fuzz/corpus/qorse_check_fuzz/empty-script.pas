{ expect: ERROR 2:1 'begin' expected }
