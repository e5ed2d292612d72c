function RunScript()
	PlayAnimation("customer", {animation = "UL_look", loop = "0", skin = "default"})
	Wait("customer", {delay = "6"})
	AddLastAction()
end
