-- iif(condition, then, else) as the client's export query calls it, also with
-- two bare string literals (they resolve to text).
CREATE FUNCTION public.iif(cond boolean, a anycompatible, b anycompatible)
RETURNS anycompatible LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN cond THEN a ELSE b END $$;

SET ROLE sys;

-- A quantity as the workshop writes it: up to 3 decimals, decimal comma.
CREATE FUNCTION accounts_dep.qty_text(x double precision)
RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT replace(trim_scale(round(x::numeric, 3))::text, '.', ',') $$;

RESET ROLE;
