function RunScript()
	Wait("jasmine_car", {delay = "10"})
	AddLastAction()
end
