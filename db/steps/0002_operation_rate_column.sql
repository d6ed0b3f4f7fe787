-- Step 2: the operation's older single rate becomes a real column oper.cena
-- (it was cena_old, read through the function accounts_dep.cena(oper)). The
-- rates already kept stay in it; smena has a cena of its own, so a statement
-- joining both must qualify it.
SET ROLE :"owner";

DROP FUNCTION accounts_dep.cena(accounts_dep.oper);
ALTER TABLE accounts_dep.oper RENAME COLUMN cena_old TO cena;

RESET ROLE;
