function RunScript()
	Wait("pig", {delay = "6"})
	AddLastAction()
end
