-- Step 4: a type, an operation or a product that records or operations still
-- name cannot be deleted: these keys refuse it instead of orphaning the rows.
-- A row that already names a missing one stops the step; nothing changes then.
SET ROLE :"owner";

ALTER TABLE accounts_dep.oper
  ADD CONSTRAINT oper_vid_fkey FOREIGN KEY (vid) REFERENCES accounts_dep.vid_oper (id);
ALTER TABLE accounts_dep.smena
  ADD CONSTRAINT smena_i_id_fkey FOREIGN KEY (i_id) REFERENCES accounts_dep.izdel (id),
  ADD CONSTRAINT smena_o_id_fkey FOREIGN KEY (o_id) REFERENCES accounts_dep.oper (id);

RESET ROLE;
