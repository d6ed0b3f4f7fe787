-- Step 3: the database keeps the server's default date style, as the
-- workshop's server does: no statement may depend on it.
DO $$
BEGIN
  EXECUTE format('ALTER DATABASE %I RESET datestyle', current_database());
END $$;
