function RunScript()
	Wait("bear", {delay = "10"})
	AddLastAction()
end
