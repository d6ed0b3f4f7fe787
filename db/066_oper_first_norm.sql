SET ROLE sys;

-- The client enters a new operation's minimum rate only into cena_new; the
-- operation becomes usable once it has a norm, so give it its first one.
CREATE FUNCTION accounts_dep.oper__first_norm()
RETURNS trigger LANGUAGE plpgsql AS
$$
BEGIN
  IF NEW.cena_new IS NOT NULL
     AND NOT EXISTS (SELECT 1 FROM accounts_dep.norm n WHERE n.o_id = NEW.id) THEN
    INSERT INTO accounts_dep.norm (o_id, norma, price, prize)
    VALUES (NEW.id, 1, NEW.cena_new, 0);
  END IF;
  RETURN NULL;
END
$$;

CREATE TRIGGER oper_first_norm
  AFTER INSERT ON accounts_dep.oper
  FOR EACH ROW EXECUTE FUNCTION accounts_dep.oper__first_norm();

RESET ROLE;
